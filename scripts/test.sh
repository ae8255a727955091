#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# Qt Quick 3D renders only on a real (virtual) X server, so the whole run sits under Xvfb.
exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2 "$@"
