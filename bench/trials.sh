#!/usr/bin/env bash
# Kills writers mid-write and races two processes creating offers; see bench/trials.py. Not in CI.
#   bench/trials.sh [--kills 1000] [--size-mb 4] [--offers 200] [--seed N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target wycenix-cli >/dev/null
exec python3 -B "$root/bench/trials.py" --cli "$build/cli/wycenix-cli" "$@"
