#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own build folder
# and runs each for a fixed time on a copy of its seed corpus
# (fuzz/corpus/<target>/, left unchanged). Fails when a target does not
# build, or reports anything: a crash, a sanitizer error (UBSan's too), a
# leak, a slow input or running out of memory. The input that caused a
# report is kept in <build>/fuzz-artifacts/<target>/.
#   scripts/run_fuzzers.sh [seconds]   (per target; default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-30}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/run_fuzzers.sh [seconds]" >&2
  exit 2
fi
build=${TAVRIN_FUZZ_BUILD_DIR:-build-fuzz}
case "$build" in /*) ;; *) build=$root/$build ;; esac

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The targets need only the libraries: no tests or benchmarks in this build.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTAVRIN_FUZZ=ON \
  -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
mapfile -t targets < <(sed -n 's/^tavrin_add_fuzzer(\([A-Za-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in fuzz/CMakeLists.txt" >&2
  exit 1
fi
cmake --build "$build" --parallel 2 --target "${targets[@]}"

# UBSan only prints by default; here its first report ends the run.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
# The targets' scratch files (and SQLite's syncs) go to memory when they can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
summary=()
for t in "${targets[@]}"; do
  corpus=$work/$t
  mkdir -p "$corpus" "$build/fuzz-artifacts/$t"
  [ -d "fuzz/corpus/$t" ] && cp -R "fuzz/corpus/$t/." "$corpus/"
  log=$build/fuzz-artifacts/$t.log
  echo "== $t: ${seconds}s on $(find "$corpus" -type f | wc -l) seed(s)"
  status=0
  "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t/" "$corpus" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  # A report that did not stop the run still fails it.
  if [ "$status" -ne 0 ] || grep -qE "runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|ERROR: libFuzzer" "$log"; then
    failed+=("$t")
    summary+=("$(printf '%-24s FAILED (exit %s), see %s' "$t" "$status" "$log")")
    tail -n 40 "$log"
  else
    summary+=("$(printf '%-24s %10s runs %8s exec/s' "$t" "${runs:-?}" "${speed:-?}")")
  fi
done

echo "== fuzz targets, ${seconds}s each"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "reports from: ${failed[*]}" >&2
  exit 1
fi
