#!/usr/bin/env bash
# Prints peak and RMS (dBFS) of every clip in assets/audio and fails when the set is off:
#  - an effect's peak more than 3 dB from the median effect peak,
#  - any clip at or near full scale (peak above -0.3 dBFS),
#  - music not sitting at least 3 dB (RMS) under the median effect,
#  - effects not mono 44.1 kHz, or the folder over 1.2 MB.
# Usage: tools/sound/check_levels.sh [dir]
set -euo pipefail
dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)/assets/audio}
command -v sox >/dev/null || { echo "missing sox: apt-get install sox libsox-fmt-all" >&2; exit 1; }

shopt -s nullglob
files=("$dir"/*.ogg)
((${#files[@]})) || { echo "no .ogg files in $dir" >&2; exit 1; }

rows=$(for f in "${files[@]}"; do
  name=$(basename "$f" .ogg)
  # "Overall" is the first value column for both mono and stereo.
  read -r pk rms < <(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/{p=$4} /^RMS lev dB/{r=$4} END{print p, r}')
  kind=effect
  [[ $name == music_* ]] && kind=music
  printf '%s %s %s %s %s %s %s\n' "$name" "$kind" "$pk" "$rms" "$(soxi -c "$f")" "$(soxi -r "$f")" \
    "$(stat -c %s "$f")"
done)
total=$(du -cb "${files[@]}" | tail -1 | cut -f1)

awk -v total="$total" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { name[NR] = $1; kind[NR] = $2; pk[NR] = $3; rms[NR] = $4; ch[NR] = $5; rate[NR] = $6; size[NR] = $7
    if ($2 == "effect") { ep[++ne] = $3; er[ne] = $4 } }
  END {
    bad = 0
    mp = median(ep, ne); mr = median(er, ne)
    printf "%-16s %-6s %8s %8s %7s %4s %8s\n", "file", "kind", "peak dB", "RMS dB", "vs med", "ch", "bytes"
    for (i = 1; i <= NR; i++) {
      note = ""
      d = pk[i] - mp
      if (kind[i] == "effect" && (d > 3 || d < -3)) { note = note " PEAK-OFF-MEDIAN"; bad = 1 }
      if (pk[i] > -0.3) { note = note " NEAR-CLIPPING"; bad = 1 }
      if (rate[i] != 44100) { note = note " RATE"; bad = 1 }
      if (kind[i] == "effect" && ch[i] != 1) { note = note " NOT-MONO"; bad = 1 }
      if (kind[i] == "music" && rms[i] > mr - 3) { note = note " MUSIC-TOO-LOUD"; bad = 1 }
      printf "%-16s %-6s %8.2f %8.2f %+7.2f %4d %8d%s\n", name[i], kind[i], pk[i], rms[i], d, ch[i], size[i], note
    }
    printf "median effect peak %.2f dB, median effect RMS %.2f dB, total %d bytes\n", mp, mr, total
    if (total > 1200000) { print "TOTAL-TOO-LARGE"; bad = 1 }
    print (bad ? "levels: FAIL" : "levels: OK")
    exit bad
  }' <<<"$rows"
