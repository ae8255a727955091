#!/usr/bin/env bash
# Builds what the bench runs, measures it and merges the results into OUT/bench-results.{md,json};
# see README, Bench.
#   bench/run.sh [--quick] [--out DIR] [--fixtures DIR] [--sizes 1000,2000,4000] [--rounds 3] [--keep]
# --quick: one round of the comparisons with the web stack, 1,000 offers only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
out=$build/bench
fixtures=$root/tests/fixtures
rounds=5
workspace_arguments=()
while (($#)); do
    case $1 in
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --fixtures) fixtures=$(realpath "$2"); shift 2 ;;
    --quick) rounds=1; workspace_arguments+=(--quick); shift ;;
    *) workspace_arguments+=("$1"); shift ;;
    esac
done
mkdir -p "$out"
rm -f "$out"/*-results.json "$out"/bench.json

"$root/scripts/build.sh" --target wycenix wycenix-cli wycenix_bench_floor wycenix_bench_editor wycenix_bench_step \
    wycenix_bench_stats wycenix_bench_pdf_viewer
"$build/bench/wycenix_bench_editor" "$out/editor-results.json"
stats_workspace=$(mktemp -d)
python3 -B "$root/bench/generate_workspace.py" --offers 2000 "$stats_workspace" >/dev/null
"$build/bench/wycenix_bench_stats" "$stats_workspace" "$out/stats-results.json"
rm -rf "$stats_workspace"
# A 14-page drawing at the largest zoom: the pages of every complete PDF fixture that opens without a
# password, joined into one file.
pdf_drawing=$(mktemp -d)
qpdf --no-warn --warning-exit-0 --empty --pages "$fixtures"/{P0011_REV_E,P0019_REV_B,Test-plusminus,issue14497,sizes,issue14847,pr6531_2}.pdf \
    -- "$pdf_drawing/rysunek-14-stron.pdf"
QT_QPA_PLATFORM=offscreen "$build/bench/wycenix_bench_pdf_viewer" "$pdf_drawing/rysunek-14-stron.pdf" \
    "$out/pdfview-results.json"
rm -rf "$pdf_drawing"
# Against the web stack (bench/package.json), when Node is installed.
if command -v npm >/dev/null; then
    (cd "$root/bench" && npm ci --no-audit --no-fund --silent)
    python3 -B "$root/bench/step_bench.py" --build "$build" --fixtures "$fixtures" --rounds "$rounds" --out "$out"
    python3 -B "$root/bench/pdf_bench.py" --build "$build" --fixtures "$fixtures" --rounds "$rounds" --out "$out"
fi
xvfb-run -a -s "-screen 0 1920x1080x24" python3 -B "$root/bench/bench.py" --build "$build" --out "$out" \
    "${workspace_arguments[@]}"
python3 -B "$root/bench/report.py" --out "$out"
