// Keeps one whole build of the game in the browser, so that after one visit it starts and
// plays with no network. Each build has its own cache, named by a hash of its files; a note
// (build.json as it was kept: the build's hash and each file's SHA-256) says which one is in
// use. A newer build on the server is fetched whole into a cache of its own, every file checked
// against its hash, and only then named in the note; the other caches then go. So a start
// gets one build whole, never a mix, whatever the server held while it was fetched.
// The worker itself does not change from build to build: the page, not the browser's worker
// updates (which a browser may put off for a minute while the game runs), asks it to look.
const NOTE_CACHE = 'build-in-use';
const scope = new URL(self.registration.scope);
const at = (file) => new URL(file, scope).href;
const NOTE = at('build.json');

// The note of the build in use, read once per worker start and kept up to date by keep().
let inUse = null;
function readNote() {
  if (!inUse) {
    inUse = caches.open(NOTE_CACHE).then((c) => c.match(NOTE))
      .then((hit) => (hit ? hit.json() : null)).catch(() => null);
  }
  return inUse;
}

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches the server's build whole, past the HTTP cache, checks each file against the list,
// and makes it the build in use. Resolves to true when a new build is kept.
async function keepServersBuild() {
  const answer = await fetch(NOTE, {cache: 'no-store'});
  if (!answer.ok) throw new Error(`build.json: ${answer.status}`);
  const note = await answer.json();
  const current = await readNote();
  if (current && current.build === note.build) return false;
  const files = [];
  for (const f of note.files) {
    const response = await fetch(new Request(at(f.path), {cache: 'no-store'}));
    if (!response.ok) throw new Error(`${f.path}: ${response.status}`);
    // A file from another build (the server changed while this ran) keeps the old one.
    if (await sha256(await response.clone().arrayBuffer()) !== f.sha256)
      throw new Error(`${f.path} is not the one build ${note.build} lists`);
    files.push([at(f.path), response]);
  }
  const cache = await caches.open('coalside-' + note.build);
  await Promise.all(files.map(([url, response]) => cache.put(url, response)));
  await (await caches.open(NOTE_CACHE)).put(NOTE, new Response(JSON.stringify(note),
    {headers: {'Content-Type': 'application/json'}}));
  inUse = Promise.resolve(note);
  const keys = await caches.keys();
  await Promise.all(keys.filter((k) => k.startsWith('coalside-') && k !== 'coalside-' + note.build)
    .map((k) => caches.delete(k)));
  return true;
}

// The first visit keeps the build before the worker takes the page. A newer worker (a change
// of this file) serves the build already kept, so it takes over at once.
self.addEventListener('install', (event) => {
  event.waitUntil(readNote().then((note) => note || keepServersBuild())
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// A page that has started (it fetches nothing more) asks for a newer build; the answer says
// whether one is kept for the next start.
self.addEventListener('message', (event) => {
  if (event.data !== 'look-for-build') return;
  event.waitUntil(keepServersBuild().then((kept) => (kept ? 'new-build-kept' : 'build-current'),
                                          (e) => 'build-not-kept: ' + e.message)
    .then((answer) => event.source && event.source.postMessage(answer)));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Other sites (the promotion server, links) are none of the worker's business.
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  url.search = '';
  url.hash = '';
  const key = request.mode === 'navigate' && url.href === scope.href ? at('index.html') : url.href;
  event.respondWith(readNote().then((note) => {
    // The build list and anything the build does not hold come from the server.
    if (!note || !note.files.some((f) => at(f.path) === key)) return fetch(request);
    return caches.open('coalside-' + note.build).then((c) => c.match(key))
      .then((hit) => hit || fetch(request));
  }));
});
