#!/bin/sh
# The real tavrin and tavrin-cli on a real program folder of 100,000 games
# (bench/bench_real_program.cpp), under a virtual X display so the main
# window is really mapped. The folder is made on the first run (about a
# minute) and kept in the temporary folder; delete
# ${TMPDIR:-/tmp}/tavrin-bench-program-100000 to make it again.
# Usage: scripts/bench_real_program.sh [build folder] [benchmark options]
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/bench_real_program" "$@"
