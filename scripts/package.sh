#!/usr/bin/env bash
# Builds Wycenix and writes its Debian package into dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WYCENIX_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
rm -rf "$root/dist/cpack"
(cd "$build" && cpack -G DEB -B "$root/dist/cpack")
mv "$root"/dist/cpack/*.deb "$root/dist/"
rm -rf "$root/dist/cpack"
ls "$root"/dist/*.deb
