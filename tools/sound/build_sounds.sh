#!/usr/bin/env bash
# Rebuilds every sound in assets/audio from the generator in this folder.
# Needs Debian's python3, sox (with libsox-fmt-all) and vorbis-tools; output is deterministic.
# Usage: tools/sound/build_sounds.sh [name ...]   (default: all effects and the music)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/../.." && pwd)/assets/audio
py=${PYTHON:-python3}
export PYTHONDONTWRITEBYTECODE=1

for tool in "$py" sox oggenc; do
  command -v "$tool" >/dev/null || {
    echo "missing $tool: apt-get install python3 sox libsox-fmt-all vorbis-tools" >&2
    exit 1
  }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Vorbis quality per kind: effects are short, so a good setting costs little; the music
# loop is long and sits under the effects, so it uses a lower one to stay small.
effect_quality=4
music_quality=2
music_peak=-7.5

selected=("$@")
want() {
  ((${#selected[@]} == 0)) && return 0
  local n
  for n in "${selected[@]}"; do [[ $n == "$1" ]] && return 0; done
  return 1
}

# A fixed stream serial per file keeps the encoded bytes identical from build to build.
serial() { cksum <<<"$1" | cut -d' ' -f1; }

encode() { # name wav quality
  oggenc -Q -q "$3" --serial "$(serial "$1")" -o "$out/$1.ogg" "$2" 2>/dev/null
  echo "built $1.ogg ($(stat -c %s "$out/$1.ogg") bytes)"
}

while IFS='|' read -r name peak loop fx; do
  want "$name" || continue
  dry=$tmp/$name.dry.wav
  "$py" "$here/synth.py" effect "$name" "$dry"
  if ((loop)); then
    # Loops: no fades (they would pulse every cycle); the generator already starts them on
    # an upward zero crossing with a seamless wrap.
    sox -R "$dry" -b 24 "$tmp/$name.wav" gain -n "$peak"
  else
    if [[ -n $fx ]]; then
      # Room for the reverb tail, then trim what decays below hearing before the end fade.
      # shellcheck disable=SC2086 # fx is a list of sox arguments
      sox -R "$dry" -b 24 "$tmp/$name.wet.wav" pad 0 0.4 $fx reverse silence 1 0.002 -70d reverse
      dry=$tmp/$name.wet.wav
    fi
    sox -R "$dry" -b 24 "$tmp/$name.wav" fade h 0.003 -0 0.03 gain -n "$peak"
  fi
  encode "$name" "$tmp/$name.wav" "$effect_quality"
done < <("$py" "$here/synth.py" list)

if want music_loop; then
  "$py" "$here/synth.py" music "$tmp/m.wav"
  n=$(soxi -s "$tmp/m.wav")
  # Reverb over three copies and keep the middle one, so the tail of the last bar is
  # already ringing at the first and the loop stays seamless.
  sox -R "$tmp/m.wav" "$tmp/m.wav" "$tmp/m.wav" "$tmp/m3.wav" reverb 35 60 70 80 12 -7
  sox -R "$tmp/m3.wav" "$tmp/mid.wav" trim "${n}s" "${n}s"
  "$py" "$here/synth.py" rotate "$tmp/mid.wav" "$tmp/rot.wav" 10
  sox -R "$tmp/rot.wav" -b 24 "$tmp/music_loop.wav" gain -n "$music_peak"
  encode music_loop "$tmp/music_loop.wav" "$music_quality"
fi
