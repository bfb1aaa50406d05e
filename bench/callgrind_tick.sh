#!/usr/bin/env bash
# Instructions per sampler tick, counted by callgrind: what one call of
# TMainForm::PickTmrTimer executes in the program, with everything it calls
# (the X server's own work is not counted; it is another process).
#
#   bench/callgrind_tick.sh [ticks] [method...]
#
# Runs build/bench/bench_tick (or $TINQUOR_BENCH_TICK) under valgrind's
# callgrind, counting only inside the tick function, once with `ticks`
# ticks (default 200) and once with twice as many, for each sampling method
# given (0 single pixel, 1 the 3 x 3 average, 2 the 5 x 5; default 0). The
# figure is the difference of the two counts divided by `ticks`, so that
# whatever the first ticks do once (caches filled, buffers grown) cancels
# out and the steady tick is left. The pointer stays still and a pick is
# under way, as in bench_tick: the editor follows as well.
#
# Uses DISPLAY when it is set, otherwise an Xvfb of its own. A count, not
# a time: it does not vary with the machine's load, so two builds can be
# compared on a busy machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ticks=${1:-200}
shift || true
methods=("$@")
[ ${#methods[@]} -gt 0 ] || methods=(0)
bin=${TINQUOR_BENCH_TICK:-$root/build/bench/bench_tick}
[ -x "$bin" ] || {
  echo "no $bin: build with TINQUOR_CMAKE_OPTIONS=-DTINQUOR_BUILD_BENCH=ON bash scripts/build.sh" >&2
  exit 1
}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
. "$root/scripts/xvfb.sh"
cleanup() {
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb "$work" -screen 0 1024x768x24
fi

# Instructions executed inside the tick function over `n` ticks of `method`.
# A process the program forks writes a file of its own (%p); the counts of
# all of them are added up.
count() {
  local method=$1 n=$2 out=$work/callgrind.$1.$2
  mkdir "$out"
  TINQUOR_TICKS=$n valgrind --tool=callgrind --callgrind-out-file="$out/%p" \
    --collect-atstart=no --toggle-collect='TMainForm::PickTmrTimer()' \
    "$bin" --benchmark_filter="^BM_SamplerTick/$method/" >"$out.log" 2>&1 || {
    echo "bench_tick failed under callgrind:" >&2
    tail -n 20 "$out.log" >&2
    return 1
  }
  grep -q "^BM_SamplerTick/$method/iterations:$n " "$out.log" || {
    echo "bench_tick ran no $n ticks of method $method:" >&2
    tail -n 20 "$out.log" >&2
    return 1
  }
  cat "$out"/* | awk '/^summary:/ { ir += $2; found = 1 } END { if (!found) exit 1; print ir }' || {
    echo "no instruction count in $out" >&2
    return 1
  }
}

for method in "${methods[@]}"; do
  once=$(count "$method" "$ticks")
  twice=$(count "$method" $((2 * ticks)))
  per_tick=$(( (twice - once) / ticks ))
  echo "method $method: $per_tick instructions per sampler tick" \
    "($once in $ticks ticks, $twice in $((2 * ticks)))"
done
