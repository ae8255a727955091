#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as an installer would see it:
# check-deb.sh BUILD-FOLDER FIXTURES-FOLDER
set -euo pipefail
check=DebianPackage
build=$1
fixtures=$2
source "$(dirname "$0")/package-checks.sh"

run_cpack DEB
deb="$work/out/wycenix_1.0.0_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no $(basename "$deb") in $(ls "$work/out")"

dpkg-deb -c "$deb" >"$work/contents"
for path in ./usr/lib/wycenix/wycenix ./usr/lib/wycenix/wycenix-cli ./usr/lib/wycenix/wycenix-step \
    ./usr/lib/wycenix/installation.json \
    "./usr/bin/wycenix -> ../lib/wycenix/wycenix" "./usr/bin/wycenix-cli -> ../lib/wycenix/wycenix-cli" \
    ./usr/share/applications/pl.trasbit.wycenix.desktop ./usr/share/metainfo/pl.trasbit.wycenix.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/pl.trasbit.wycenix.png \
    ./usr/share/icons/hicolor/256x256/apps/pl.trasbit.wycenix.png \
    ./usr/share/icons/hicolor/scalable/apps/pl.trasbit.wycenix.svg; do
    grep -qF -- " $path" "$work/contents" || fail "the package lacks $path"
done
if grep -qE "tests|bench|render_icons" "$work/contents"; then
    fail "the package holds files of the build: $(grep -E 'tests|bench|render_icons' "$work/contents")"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6quick6 libqt6core6 libcurl4 libsodium23 qt6-qpa-plugins qml6-module-qtquick-controls; do
    [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
# Every QML module the screens import must come with the package: Qt's libraries pull in none.
qml_root=$(/usr/lib/qt6/bin/qtpaths6 -query QT_INSTALL_QML)
for module in $(grep -h '^import ' "$(dirname "$0")/../app/qml/"*.qml | awk '{print $2}' | sort -u); do
    [[ $module == Wycenix* ]] && continue
    provider=$(dpkg -S "$qml_root/${module//.//}/qmldir" | cut -d: -f1)
    [[ $depends == *"$provider"* ]] || fail "Depends lacks $provider, which holds the QML module $module"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *fonts-inter* ]] || fail "Recommends lacks fonts-inter"

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
for program in wycenix wycenix-cli wycenix-step; do
    if readelf --section-headers "$root/usr/lib/wycenix/$program" | grep -q '\.symtab'; then
        fail "$program is not stripped"
    fi
done
desktop-file-validate "$root/usr/share/applications/pl.trasbit.wycenix.desktop" || fail "desktop file"
appstreamcli validate --no-net "$root/usr/share/metainfo/pl.trasbit.wycenix.metainfo.xml" ||
    fail "AppStream metadata"

# The installed CLI, started through its link.
expect_measures "$root/usr/bin/wycenix-cli"
echo "DebianPackage: $(basename "$deb") checked"
