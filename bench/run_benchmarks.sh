#!/usr/bin/env bash
# Builds the Release preset and prints the performance figures of the game with their
# targets:
#   1. the busiest gameplay frame with the software renderer, engine / bare SDL (<= 1.2)
#   2. start-up to the first presented frame in a window under Xvfb, median of 10 (<= 250 ms)
#   3. peak resident memory while playing level 17 for 40 s (<= 60 MB)
#   4. the stripped binary plus assets/, compressed (<= 5 MB)
#   5. the busiest kitchen frame, game logic, headless (<= 0.33 ms)
#   6. a whole level played by the autoplay bot, headless frames a second (>= 20,000)
# Usage: bench/run_benchmarks.sh [--no-build] [--quick]
#   --quick  plays 10 s instead of 40 s in the memory runs
# Needs: xvfb-run (xvfb, xauth), /usr/bin/time (time), xz-utils, binutils (strip).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/build/release/coalside"
bench="$root/build/release/coalside_bench"
self="$root/bench/run_benchmarks.sh"
screen="-screen 0 1280x900x24"

# Inner part of the start-up figure, run inside one X server: prints one line per launch,
# "<ms from launch to the line reaching us> <ms the game counted itself>".
if [[ "${1:-}" == "--startup-inner" ]]; then
  save="$2"
  runs="$3"
  shift 3
  for ((i = 0; i <= runs; i++)); do
    t0=${EPOCHREALTIME/./}
    t1=""
    inner=""
    while IFS= read -r line; do
      if [[ "$line" == *"First frame presented after "* ]]; then
        t1=${EPOCHREALTIME/./}
        inner=${line##*after }
        inner=${inner% ms}
        break
      fi
    done < <(env "$@" "$bin" --frames 3 --save-dir "$save" 2>&1)
    wait $! 2>/dev/null || true
    # The first launch only warms the file cache.
    if ((i > 0)) && [[ -n "$t1" ]]; then echo "$(((t1 - t0) / 1000)) $inner"; fi
  done
  exit 0
fi

build=1
play_seconds=40
for a in "$@"; do
  case "$a" in
    --no-build) build=0 ;;
    --quick) play_seconds=10 ;;
    *) echo "usage: $0 [--no-build] [--quick]" >&2; exit 2 ;;
  esac
done

if ((build)); then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release \
    --target coalside coalside_bench)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/save"
printf '# start the level\n1.0 tap Canvas/StartingPage/PlayButton\n' >"$work/play.txt"

verdict() { if awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }'; then echo "ok"; else echo "MISSED"; fi; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_mb() { awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$1"; }

echo "Machine: $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%Y-%m-%dT%H:%MZ)"
echo

# 1. The busy frame.
echo "== 1. Busiest gameplay frame, software renderer, 960 x 640"
"$bench" --benchmark_filter='BusyFrame|Splash' --benchmark_counters_tabular=false \
  2>/dev/null | tee "$work/bench.txt" | grep -E '^BM_'
ratio=$(grep '^BM_BusyFrameRatio' "$work/bench.txt" | grep -o ' ratio=[0-9.]*' | cut -d= -f2)
echo "engine / bare SDL: ${ratio:-n/a} (target <= 1.2: $(verdict "${ratio:-99}" 1.2))"
echo

# 2. Start-up.
echo "== 2. Start-up to the first presented frame (window under Xvfb, median of 10)"
startup() {
  local label="$1"
  shift
  xvfb-run -a -s "$screen" "$self" --startup-inner "$work/save" 10 "$@" >"$work/startup.txt" 2>/dev/null
  local outside inside
  outside=$(cut -d' ' -f1 "$work/startup.txt" | median)
  inside=$(cut -d' ' -f2 "$work/startup.txt" | median)
  printf '%-44s %5s ms from launch (%s ms counted by the game)' "$label" "$outside" "$inside"
  echo "  target <= 250: $(verdict "$outside" 250)"
}
startup "as shipped"
# Where the time goes, for the record: without the sound card probe, and without any GL.
startup "  with SDL_AUDIODRIVER=dummy" SDL_AUDIODRIVER=dummy
startup "  software renderer, no GL, dummy audio" SDL_RENDER_DRIVER=software \
  SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
echo

# 3. Memory while playing.
echo "== 3. Peak resident memory, level 17 for ${play_seconds} s with the play button tapped"
level=(--level 17 --seconds "$play_seconds" --input "$work/play.txt" --save-dir "$work/save")
xvfb-run -a -s "$screen" bash -c '
  bin="$1" work="$2"
  shift 2
  /usr/bin/time -v "$bin" "$@" >/dev/null 2>"$work/mem_window.txt" &
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    /usr/bin/time -v "$bin" "$@" >/dev/null 2>"$work/mem_window_sw.txt" &
  wait' _ "$bin" "$work" "${level[@]}"
/usr/bin/time -v "$bin" --headless "${level[@]}" --screenshot "$work/shot.png" --at 5 \
  >/dev/null 2>"$work/mem_headless.txt"
for run in "window (as shipped):mem_window" "window, software renderer, no GL:mem_window_sw" \
  "headless with --screenshot (textures decoded):mem_headless"; do
  mb=$(peak_mb "$work/${run##*:}.txt")
  printf '%-52s %6s MB  target <= 60: %s\n' "${run%:*}" "$mb" "$(verdict "$mb" 60)"
done
echo

# 4. Size.
echo "== 4. Stripped binary plus assets/, compressed"
cp "$bin" "$work/coalside"
strip "$work/coalside"
pack() { tar -C "$work" -cf - coalside -C "$root" "$@" | xz -9e | wc -c; }
all=$(pack assets)
shipped=$(pack --exclude=assets/art/src assets)
gz=$(tar -C "$work" -cf - coalside -C "$root" assets | gzip -9 | wc -c)
mb() { awk -v b="$1" 'BEGIN { printf "%.2f", b / 1048576 }'; }
echo "stripped binary: $(mb "$(stat -c %s "$work/coalside")") MB"
echo "binary + assets/, xz -9e: $(mb "$all") MB; gzip -9: $(mb "$gz") MB  target <= 5: $(verdict "$(mb "$gz")" 5)"
echo "without the art sources (assets/art/src), xz -9e: $(mb "$shipped") MB"
echo

# 5. The kitchen's game logic.
echo "== 5. Busiest kitchen frame, game logic (headless)"
"$bench" --benchmark_filter='BusiestKitchenFrame' --benchmark_counters_tabular=false \
  2>/dev/null | tee "$work/kitchen.txt" | grep -E '^BM_'
us=$(grep '^BM_BusiestKitchenFrame' "$work/kitchen.txt" | awk '{ print $2 }')
echo "per frame: ${us:-n/a} us (target <= 330: $(verdict "${us:-9999}" 330))"
echo

# 6. A whole level played by the bot.
echo "== 6. A whole level played by the autoplay bot (headless, level 17)"
"$bench" --benchmark_filter='AutoplayWholeLevel' --benchmark_counters_tabular=false \
  2>/dev/null | tee "$work/autoplay.txt" | grep -E '^BM_'
fps=$(grep '^BM_AutoplayWholeLevel' "$work/autoplay.txt" | grep -o 'frames_per_s=[0-9.]*k' | tr -d 'k' | cut -d= -f2)
fps=$(awk -v k="${fps:-0}" 'BEGIN { printf "%d", k * 1000 }')
echo "frames of game a second: $fps (goal >= 20000: $(verdict 20000 "$fps"))"
