#!/usr/bin/env bash
# Builds what the bench runs and measures it on generated workspaces under Xvfb; see README, Bench.
#   bench/run.sh [--sizes 1000,2000,4000] [--quick] [--rounds 3] [--out DIR] [--keep]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target wycenix wycenix-cli wycenix_bench_floor wycenix_bench_editor
"$build/bench/wycenix_bench_editor"
exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 -B "$root/bench/bench.py" --build "$build" "$@"
