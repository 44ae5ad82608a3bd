// Keeps one whole build of the game in the browser, so that after one visit it starts and
// plays with no network. Each build has its own cache, named by a hash of its files: a new
// build is fetched whole into a new cache beside the one in use, and takes over only once the
// running game has everything it needs; the old cache then goes whole.
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'coalside-' + BUILD;
const scope = new URL(self.registration.scope);
const urls = new Set(FILES.map((f) => new URL(f, scope).href));

self.addEventListener('install', (event) => {
  // Straight from the server, past the HTTP cache, so that no old file slips into a new build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(new URL(f, scope), {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('coalside-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks for the new build once its own has started: it no longer fetches any file.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = request.mode === 'navigate' && url.href === scope.href
    ? new URL('index.html', scope).href : url.href;
  // Anything else (the promotion server, links) goes to the network as usual.
  if (!urls.has(key)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key))
    .then((hit) => hit || fetch(request)));
});
