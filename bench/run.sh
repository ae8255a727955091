#!/usr/bin/env bash
# Builds what the bench runs and measures it on generated workspaces under Xvfb; see README, Bench.
#   bench/run.sh [--sizes 1000,2000,4000] [--quick] [--rounds 3] [--out DIR] [--keep]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target wycenix wycenix-cli wycenix_bench_floor wycenix_bench_editor wycenix_bench_step \
    wycenix_bench_stats
"$build/bench/wycenix_bench_editor"
stats_workspace=$(mktemp -d)
python3 -B "$root/bench/generate_workspace.py" --offers 2000 "$stats_workspace" >/dev/null
"$build/bench/wycenix_bench_stats" "$stats_workspace"
rm -rf "$stats_workspace"
# STEP import against occt-import-js (bench/package.json), when Node is installed.
if command -v npm >/dev/null; then
    (cd "$root/bench" && npm ci --no-audit --no-fund --silent)
    step_rounds=5
    [[ " $* " == *" --quick "* ]] && step_rounds=1
    python3 -B "$root/bench/step_bench.py" --build "$build" --fixtures "$root/tests/fixtures" \
        --rounds "$step_rounds" --out "$build/bench"
    python3 -B "$root/bench/pdf_bench.py" --build "$build" --fixtures "$root/tests/fixtures" --rounds "$step_rounds" --out "$build/bench"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 -B "$root/bench/bench.py" --build "$build" "$@"
