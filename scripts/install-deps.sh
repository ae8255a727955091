#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Wycenix needs.
# Quick when everything is already present.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config git clang-format
    qt6-base-dev qt6-declarative-dev qt6-quick3d-dev qt6-pdf-dev qt6-shadertools-dev qt6-svg-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs qml6-module-qtquick-window qml6-module-qtquick-templates
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-quick3d qml6-module-quick3d-helpers qml6-module-qtquick-shapes qt6-translations-l10n
    libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
    libocct-ocaf-dev libocct-data-exchange-dev libtbb-dev
    libqpdf-dev libcurl4-openssl-dev libsodium-dev libqrencode-dev libpng-dev nlohmann-json3-dev libicu-dev
    libgtest-dev libgmock-dev minisign
    fonts-dejavu-core fonts-inter fonts-noto-color-emoji xvfb xauth libgl1-mesa-dri poppler-utils qpdf libzxing-dev python3
    dpkg-dev desktop-file-utils appstream nsis 7zip
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
    [[ "$status" == ii* ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Instaluję pakiety: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
