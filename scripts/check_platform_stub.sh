#!/usr/bin/env bash
# Builds with the stub platform layer (what a system without an
# implementation of its own gets, Windows for now) in its own build folder,
# and checks that the programs link and that tavrin-cli stops at its first
# platform call with the unsupported-platform error.
#   scripts/check_platform_stub.sh [--all]   (--all: every target, tests too)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TAVRIN_STUB_BUILD_DIR:-build-stub}
targets=(--target tavrin-cli tavrin)
case "${1:-}" in
  "") ;;
  --all) targets=() ;;
  *) echo "usage: scripts/check_platform_stub.sh [--all]" >&2; exit 2 ;;
esac

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_PLATFORM_STUB=ON \
  "${launcher[@]}"
cmake --build "$build" --parallel "${TAVRIN_JOBS:-2}" "${targets[@]}"

status=0
errors=$("$build/bin/tavrin-cli" settings 2>&1 >/dev/null) || status=$?
if [ "$status" -eq 0 ] || ! grep -q "this platform is not supported: " <<<"$errors"; then
  echo "check_platform_stub: tavrin-cli did not stop with the unsupported-platform error" >&2
  echo "(exit status $status) $errors" >&2
  exit 1
fi
echo "check_platform_stub: the stub build links; tavrin-cli stops with: $(grep -m1 -o 'this platform is not supported: .*' <<<"$errors")"
