#!/usr/bin/env bash
# Installs what is missing, builds and starts the application. Arguments go to wycenix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${WYCENIX_BUILD_DIR:-$root/build}/app/wycenix" "$@"
