#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs it under Xvfb; any report fails the run.
#   scripts/sanitize.sh        (needs the packages scripts/setup.sh installs)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TAVRIN_ASAN_BUILD_DIR:-build-asan}

# Leaks are checked (the default on Linux, stated so it stays on); LeakSanitizer
# skips only the system libraries listed in the suppressions file.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# The build makes undefined behaviour fatal already; these keep it so for code
# built without that flag, and show where it happened.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Set before the build too: listing the tests runs the test programs.

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The benchmarks are no tests: leaving them out saves build time.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_SANITIZE=ON \
  -DTAVRIN_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build" --parallel "$(nproc)"

cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 900
