#!/usr/bin/env bash
# Compiles the Windows installer with Debian's makensis from a Linux build folder, so the
# installer's settings and template are checked on every run. The installer then holds the Linux
# installation (a Windows build is needed for a usable one), rooted in the installation folder:
# check-nsis.sh BUILD-FOLDER FIXTURES-FOLDER
set -euo pipefail
check=WindowsInstaller
build=$1
fixtures=$2
source "$(dirname "$0")/package-checks.sh"

run_cpack NSIS
installer="$work/out/wycenix-1.0.0-setup.exe"
[[ -f $installer ]] || fail "no $(basename "$installer") in $(ls "$work/out")"

# A Windows program: "MZ", and at the offset stored at 0x3C the PE signature.
[[ $(head -c 2 "$installer") == MZ ]] || fail "$(basename "$installer") does not start with MZ"
pe_offset=$(od -An -t u4 -j 60 -N 4 "$installer" | tr -d ' ')
[[ $(od -An -c -j "$pe_offset" -N 4 "$installer" | tr -d ' ') == 'PE\0\0' ]] ||
    fail "$(basename "$installer") has no PE header"

# Unpacked into the installation folder itself, not under the Debian package's /usr.
7zz l -slt "$installer" | sed -n 's/^Path = //p' >"$work/contents"
for path in lib/wycenix/wycenix lib/wycenix/wycenix-cli lib/wycenix/wycenix-step \
    lib/wycenix/installation.json Uninstall.exe; do
    grep -qxF "$path" "$work/contents" || fail "the installer lacks $path"
done
if grep -qE '^usr/|tests|bench|render_icons' "$work/contents"; then
    fail "unexpected files in the installer: $(grep -E '^usr/|tests|bench|render_icons' "$work/contents")"
fi

# The programs as the installer unpacks them (Windows files carry no execute bit): the CLI finds
# the STEP helper beside itself.
7zz x -o"$work/root" "$installer" 'lib/wycenix/*' >/dev/null || fail "cannot unpack the installer"
chmod +x "$work/root/lib/wycenix/wycenix-cli" "$work/root/lib/wycenix/wycenix-step"
expect_measures "$work/root/lib/wycenix/wycenix-cli"
echo "WindowsInstaller: $(basename "$installer") checked"
