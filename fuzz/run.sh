#!/usr/bin/env bash
# Fuzzes one target, or every one in turn, for SECONDS each (an hour unless told).
#   fuzz/run.sh TARGET [SECONDS]    TARGET: a name in fuzz/Targets.cmake, "step" or "all"
# Inputs that crash a target or break its property are kept in tests/fuzz-regressions/TARGET/,
# which the ordinary test run replays; the growing corpus stays in the fuzz build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_FUZZ_BUILD_DIR:-$root/build-fuzz}
target=${1:?"usage: fuzz/run.sh TARGET [SECONDS]"}
seconds=${2:-3600}
targets=$(sed -n 's/^set(wycenix_fuzz_targets \(.*\))$/\1/p' "$root/fuzz/Targets.cmake")

build_fuzzers() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
    cmake --build "$build"
}

run_libfuzzer() {
    local name=$1 kept="$root/tests/fuzz-regressions/$1"
    mkdir -p "$build/corpus/$name" "$kept"
    "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$kept/" "$build/corpus/$name" "$root/fuzz/corpus/$name"
}

run_step() {
    WYCENIX_BUILD_DIR=${WYCENIX_BUILD_DIR:-$root/build} "$root/scripts/build.sh" --target wycenix-cli >/dev/null
    python3 -B "$root/fuzz/step_mutations.py" --cli "${WYCENIX_BUILD_DIR:-$root/build}/cli/wycenix-cli" \
        --fixtures "$root/tests/fixtures" --out "$root/tests/fuzz-regressions/step" --seconds "$seconds"
}

run_one() {
    if [[ $1 == step ]]; then run_step; else run_libfuzzer "$1"; fi
}

case " $targets step all " in
*" $target "*) ;;
*) echo "Unknown target $target; one of: $targets step all" >&2; exit 2 ;;
esac
[[ $target == step ]] || build_fuzzers
if [[ $target != all ]]; then
    run_one "$target"
    exit
fi
failed=()
for name in $targets step; do
    run_one "$name" || failed+=("$name")
done
if ((${#failed[@]})); then
    echo "Findings in: ${failed[*]} (kept under tests/fuzz-regressions/)" >&2
    exit 1
fi
