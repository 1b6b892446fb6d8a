#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, and then runs the front end,
# the tests or the benchmarks:   scripts/setup.sh run|test|bench
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-run}
build=${TAVRIN_BUILD_DIR:-build}

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libsqlite3-dev libzip-dev zipcmp
  libxcb1-dev xdg-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  imagemagick netpbm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

case "$what" in
  run)
    exec "$build/bin/tavrin"
    ;;
  test)
    # Widget tests use the offscreen platform; desktop tests need a real X server.
    cd "$build"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600
    ;;
  bench)
    for b in "$build"/bin/bench_*; do
      [ -x "$b" ] && "$b" --benchmark_min_time=0.5
    done
    ;;
  *)
    echo "usage: scripts/setup.sh run|test|bench" >&2
    exit 2
    ;;
esac
