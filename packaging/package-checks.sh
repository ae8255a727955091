# What the package checks share; sourced by check-deb.sh and check-nsis.sh after they set `check`
# (the test's name), `build` and `fixtures`. Gives `work` (removed on exit), `fail`, `run_cpack` and
# `expect_measures`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$check: $*" >&2
    exit 1
}

# cpack with GENERATOR into $work/out; on failure prints its log and the generator's own
# (makensis writes NSISOutput.log).
run_cpack() {
    if ! (cd "$build" && cpack -G "$1" -B "$work/out" >"$work/cpack.log" 2>&1); then
        cat "$work/cpack.log" "$work"/out/_CPack_Packages/*/*/*Output.log 2>/dev/null >&2 || true
        fail "cpack failed"
    fi
}

# The packaged CLI at PATH finds the STEP helper beside itself and measures a round bar.
expect_measures() {
    local cli=$1
    local measured
    measured=$(WYCENIX_CACHE_DIR="$work/cache" "$cli" measure "$fixtures/bug3883_xr2-ct-214_rod.stp") ||
        fail "the packaged wycenix-cli cannot measure"
    [[ $measured == *'"round"'* ]] || fail "unexpected measurement: $measured"
}
