#!/usr/bin/env bash
# Builds the Release preset and prints the performance goals of the game, each measured against
# a yardstick run in turns with it (ABAB...), so that both see the same machine load:
#   1. window frame CPU, level 20 played by the bot, engine / bare SDL, at 960 x 640 and
#      1920 x 1280 (<= 1.1); late frames at 1920 x 1280 (<= 2 %)
#   2. start-up to the first presented frame, game / bare SDL window (<= 1.3)
#   3. peak memory in the window at 960 x 640 (<= 40 MB) and 1920 x 1280 (<= 60 MB)
#   4. headless, level 20 played by the bot, whole process: game frames a second (>= 100,000)
#   5. installed and stripped, xz (<= 2.5 MB)
#   6. the busiest kitchen frame, game logic, headless (<= 0.33 ms)
# The yardsticks are bench/bare/bare_frame.cpp (the same window, pictures and sprites drawn by
# plain SDL calls; the frames come from bench/bare/frame_table.cpp) and bench/bare/bare_window.cpp
# (the same window, presented once).
# Usage: bench/run_benchmarks.sh [--no-build] [--quick] [--runs=N] [--display=:N]
#   --quick    fewer and shorter runs (a first look, not a figure)
#   --display  the X server's display number to start (default: the first free one from :90)
# Needs: Xvfb and xvfb-run (xvfb, xauth), /usr/bin/time (time), xz-utils, binutils (strip).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/release"
bin="$out/coalside"
bench="$out/coalside_bench"
self="$root/bench/run_benchmarks.sh"
screen="-screen 0 2000x1400x24"

# Inner part of the start-up figure, run inside one X server: launches the game and the bare
# window in turns and prints "<game|bare> <ms from launch to the line reaching us>".
if [[ "${1:-}" == "--startup-inner" ]]; then
  save="$2"
  runs="$3"
  launch() {
    local t0 t1=""
    t0=${EPOCHREALTIME/./}
    while IFS= read -r line; do
      if [[ "$line" == *"First frame presented after "* ]]; then
        t1=${EPOCHREALTIME/./}
        break
      fi
    done < <("$@" 2>&1)
    wait $! 2>/dev/null || true
    [[ -n "$t1" ]] && echo "$(((t1 - t0) / 1000))"
  }
  # The first pair only warms the file cache.
  for ((i = 0; i <= runs; i++)); do
    g=$(launch "$bin" --frames 3 --save-dir "$save")
    b=$(launch "$out/coalside_bare_window")
    if ((i > 0)); then echo "game $g"; echo "bare $b"; fi
  done
  exit 0
fi

build=1
runs=5
seconds=20
display=""
for a in "$@"; do
  case "$a" in
    --no-build) build=0 ;;
    --quick) runs=1 seconds=8 ;;
    --runs=*) runs=${a#--runs=} ;;
    --display=*) display=${a#--display=} ;;
    *) echo "usage: $0 [--no-build] [--quick] [--runs=N] [--display=:N]" >&2; exit 2 ;;
  esac
done

if ((build)); then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j 6 \
    --target coalside coalside_bench coalside_bare_window coalside_bare_frame coalside_frame_table)
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/save"

verdict() { if awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }'; then echo "ok"; else echo "MISSED"; fi; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
peak_mb() { awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$1"; }

echo "Machine: $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%Y-%m-%dT%H:%MZ)"
echo "Runs in turns: $runs of each"
echo

# One X server for every window run; a display number nobody else uses.
if [[ -z "$display" ]]; then
  for n in $(seq 90 130); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
  done
fi
Xvfb "$display" $screen -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY="$display"

# 1 and 3. The window: game and bare program in turns, at both sizes.
frames=$((seconds * 60))
# What the bare program draws: the game's own frames of the bot's play of level 20, headless,
# with the bot's pointer path as the window draws it.
"$out/coalside_frame_table" --assets "$root/assets" --level 20 --frames "$frames" \
  --out "$work/level20.table" >/dev/null
game_window() {  # size -> "<cpu ms per frame> <late frames> <frames> <peak MB>"
  local size="$1" line
  rm -rf "$work/save"/*
  /usr/bin/time -v "$bin" --level 20 --autoplay --seconds "$seconds" --window "$size" \
    --save-dir "$work/save" >"$work/game.txt" 2>"$work/game_time.txt" || true
  line=$(grep -ho 'Frames after the first second: .*' "$work/game.txt" "$work/game_time.txt" | head -1)
  echo "$(sed -E 's/.*CPU per frame ([0-9.]+) ms.*/\1/' <<<"$line")" \
    "$(sed -E 's/.*late ([0-9]+).*/\1/' <<<"$line")" \
    "$(sed -E 's/.*second: ([0-9]+).*/\1/' <<<"$line")" "$(peak_mb "$work/game_time.txt")"
}
bare_window_frame() {
  local size="$1" line
  /usr/bin/time -v "$out/coalside_bare_frame" --table "$work/level20.table" \
    --assets "$root/assets" --size "$size" --frames "$frames" >"$work/bare.txt" 2>"$work/bare_time.txt"
  line=$(grep -o 'bare frame: .*' "$work/bare.txt")
  echo "$(sed -E 's/.*CPU per frame ([0-9.]+) ms.*/\1/' <<<"$line")" \
    "$(sed -E 's/.*late ([0-9]+).*/\1/' <<<"$line")" \
    "$(sed -E 's/.*, ([0-9]+) frames.*/\1/' <<<"$line")" "$(peak_mb "$work/bare_time.txt")"
}
for size in 960x640 1920x1280; do
  : >"$work/game_$size.txt"
  : >"$work/bare_$size.txt"
  for ((i = 0; i < runs; i++)); do
    game_window "$size" >>"$work/game_$size.txt"
    bare_window_frame "$size" >>"$work/bare_$size.txt"
  done
done

echo "== 1. Window frame CPU, level 20 played by the bot for ${seconds} s, engine / bare SDL"
for size in 960x640 1920x1280; do
  g=$(cut -d' ' -f1 "$work/game_$size.txt" | median)
  b=$(cut -d' ' -f1 "$work/bare_$size.txt" | median)
  r=$(ratio "$g" "$b")
  printf '%-10s engine %6s ms, bare %6s ms a frame (medians of %d): %s  target <= 1.1: %s\n' \
    "$size" "$g" "$b" "$runs" "$r" "$(verdict "$r" 1.1)"
done
late=$(awk '{ if ($3 > 0) print 100 * $2 / $3 }' "$work/game_1920x1280.txt" | median)
bare_late=$(awk '{ if ($3 > 0) print 100 * $2 / $3 }' "$work/bare_1920x1280.txt" | median)
# The goal holds on every run, so the worst run is the verdict.
late_runs=$(awk '{ if ($3 > 0) printf "%.2f ", 100 * $2 / $3 }' "$work/game_1920x1280.txt")
worst=$(tr ' ' '\n' <<<"$late_runs" | grep . | sort -g | tail -1)
printf 'late frames at 1920x1280: engine %s %% (runs: %s), bare %s %%  target <= 2 %% on every run: %s\n' \
  "$late" "${late_runs% }" "$bare_late" "$(verdict "${worst:-100}" 2)"
echo

echo "== 3. Peak memory in the window, level 20 played by the bot"
for size in 960x640:40 1920x1280:60; do
  s=${size%:*}
  g=$(cut -d' ' -f4 "$work/game_$s.txt" | median)
  b=$(cut -d' ' -f4 "$work/bare_$s.txt" | median)
  # The goal holds for every run, so the verdict is the highest run's.
  lo=$(cut -d' ' -f4 "$work/game_$s.txt" | sort -g | head -1)
  hi=$(cut -d' ' -f4 "$work/game_$s.txt" | sort -g | tail -1)
  printf '%-10s engine %5s MB (runs %s-%s; bare SDL %s MB)  target <= %s on every run: %s\n' \
    "$s" "$g" "$lo" "$hi" "$b" "${size#*:}" "$(verdict "$hi" "${size#*:}")"
done
echo

# 2. Start-up.
echo "== 2. Start-up to the first presented frame, game / bare SDL window (medians of $((runs * 2)))"
"$self" --startup-inner "$work/save" $((runs * 2)) >"$work/startup.txt" 2>/dev/null
g=$(awk '$1 == "game" { print $2 }' "$work/startup.txt" | median)
b=$(awk '$1 == "bare" { print $2 }' "$work/startup.txt" | median)
r=$(ratio "$g" "$b")
echo "game $g ms, bare window $b ms: $r  target <= 1.3: $(verdict "$r" 1.3)"
echo

# 4. Headless, whole process.
echo "== 4. Headless, level 20 played by the bot, whole process"
: >"$work/headless.txt"
: >"$work/headless-cpu.txt"
for ((i = 0; i < runs * 2; i++)); do
  rm -rf "$work/save"/*
  t0=${EPOCHREALTIME/./}
  n=$(/usr/bin/time -f '%U %S' -o "$work/cpu.txt" "$bin" --headless --level 20 --autoplay --save-dir "$work/save" | awk -F'\t' '/autoplay: level/ { n = $1 } END { print n }')
  t1=${EPOCHREALTIME/./}
  awk -v n="$n" -v us="$((t1 - t0))" 'BEGIN { printf "%d\n", n * 1e6 / us }' >>"$work/headless.txt"
  awk '{ printf "%d\n", ($1 + $2) * 1000 }' "$work/cpu.txt" >>"$work/headless-cpu.txt"
done
fps=$(median <"$work/headless.txt")
echo "game frames a second: $fps (median of $((runs * 2)), $n frames a level)  target >= 100000: $(verdict 100000 "$fps")"
# CPU time moves less with the machine's load than the wall time (10 ms steps).
echo "CPU time of the process: $(median <"$work/headless-cpu.txt") ms (median)"
# What the dynamic loader maps before main; the window's and the network's libraries are
# opened only when a run needs them.
echo "libraries mapped at start: $(LD_TRACE_LOADED_OBJECTS=1 "$bin" | grep -c '=>\|ld-linux')"
echo

# 5. Size.
echo "== 5. Installed and stripped, xz -9e"
DESTDIR="$work/install" cmake --install "$out" >/dev/null
find "$work/install" -type f -path '*/bin/*' -exec strip {} +
bytes=$(tar -C "$work/install" -cf - . | xz -9e | wc -c)
mb=$(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1048576 }')
echo "installed tree, xz -9e: $mb MB  target <= 2.5: $(verdict "$mb" 2.5)"
echo

# 6. The kitchen's game logic.
echo "== 6. Busiest kitchen frame, game logic (headless)"
"$bench" --benchmark_filter='BusiestKitchenFrame' --benchmark_counters_tabular=false \
  2>/dev/null | tee "$work/kitchen.txt" | grep -E '^BM_'
us=$(grep '^BM_BusiestKitchenFrame' "$work/kitchen.txt" | awk '{ print $2 }')
echo "per frame: ${us:-n/a} us (target <= 330: $(verdict "${us:-9999}" 330))"
