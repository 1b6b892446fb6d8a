#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, and then runs the front end,
# the tests, the benchmarks or a demo catalogue:   scripts/setup.sh run|test|bench|demo
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-run}
build=${TAVRIN_BUILD_DIR:-build}

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libsqlite3-dev libzip-dev zipcmp libexpat1-dev
  libxcb1-dev xdg-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  clang-format clang libclang-rt-14-dev
  imagemagick netpbm
)
# Only the test command runs Debian's MAME (/usr/games/mame), end to end,
# and LibreOffice Calc (soffice), which reads the exported spreadsheet back;
# their recommended extras (fonts, desktop menus) are never needed.
test_packages=(mame libreoffice-calc-nogui)

# Installs those of the named packages that are missing, with the given apt-get options.
install_missing() {
  local options=() missing=() p
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
install_missing -- "${packages[@]}"
if [ "$what" = test ]; then
  install_missing --no-install-recommends -- "${test_packages[@]}"
fi

launcher=()
# A compiler cache, when the machine has one, makes rebuilds of other checkouts cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$build" --parallel "$(nproc)"

case "$what" in
  run)
    exec "$build/bin/tavrin"
    ;;
  test)
    # The sources keep the checked-in format, and the stub platform layer
    # still builds, so the platform seam stays honest.
    scripts/check_format.sh
    scripts/check_platform_stub.sh
    # Widget tests use the offscreen platform; desktop tests need a real X server.
    cd "$build"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600
    ;;
  bench)
    for b in "$build"/bin/bench_*; do
      [ "$b" = "$build/bin/bench_real_program" ] && continue
      [ -x "$b" ] && "$b" --benchmark_min_time=0.5
    done
    # The real programs need an X display for the main window.
    scripts/bench_real_program.sh "$build" --benchmark_min_time=0.5
    ;;
  demo)
    # A program folder of its own with a stand-in NES emulator, a few games
    # and their pictures, scanned as a user would, then the front end on it.
    demo="$build/demo"
    rm -rf "$demo"
    mkdir -p "$demo/emulators/fceu/roms" "$demo/emulators/fceu/snap" "$demo/emulators/fceu/flyers"
    cp "$build/bin/tavrin" "$demo/tavrin"
    cp "$build/bin/tavrin-demo-emulator" "$demo/emulators/fceu/fceu"
    colours=(red orange gold green teal blue purple magenta)
    i=0
    for game in "Castle Climber" "Dragon Valley" "Galaxy Patrol" "Mega Robot 2" \
                "Puzzle Towers" "Rally Racer" "Super Plumber Bros" "Zelda Quest"; do
      echo "demo" > "$demo/emulators/fceu/roms/$game.nes"
      c=${colours[$i]}
      convert -size 256x224 "gradient:$c-black" -fill white \
        -draw "circle $((60 + i * 18)),112 $((90 + i * 18)),112" "$demo/emulators/fceu/snap/$game.png"
      convert -size 200x280 "gradient:white-$c" -fill black \
        -draw "rectangle 30,30 170,$((80 + i * 20))" "$demo/emulators/fceu/flyers/$game.png"
      i=$((i + 1))
    done
    "$build/bin/tavrin-cli" --program-folder "$demo" scan-emulators "$demo/emulators"
    "$build/bin/tavrin-cli" --program-folder "$demo" rebuild
    exec "$demo/tavrin"
    ;;
  *)
    echo "usage: scripts/setup.sh run|test|bench|demo" >&2
    exit 2
    ;;
esac
