#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Tresoria needs to build, run and test.
# Usage: scripts/abhaengigkeiten.sh [build|test|bench|paket]
#   build – compiler, CMake, Ninja and Qt 6 (with German translations)
#   test  – additionally what the desktop and fuzz tests use
#   bench – build and the X server and Wayland compositor the start-up benchmark measures on
#   paket – build and the tools cpack needs for the Debian package
# Packages already present are left alone; apt runs only when something is missing.
set -euo pipefail

art=${1:-build}
pakete=(g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgl-dev libxkbcommon-dev libxcb1-dev libxcb-xtest0-dev libwayland-dev fonts-liberation2
    libsodium-dev libzxcvbn-dev # file encryption; password strength estimate
    diceware)                   # the German word list for passphrases
if [ "$art" = bench ]; then
    pakete+=(xvfb sway qt6-wayland)
fi
if [ "$art" = test ] || [ "$art" = paket ]; then
    # dpkg-shlibdeps finds the package's dependencies; cpack finds the programs with file.
    pakete+=(dpkg-dev file)
fi
if [ "$art" = test ]; then
    pakete+=(clang-14 libclang-rt-14-dev xvfb xauth xdotool xclip wmctrl openbox imagemagick)
    pakete+=(cups printer-driver-cups-pdf poppler-utils) # printing: a private CUPS daemon with a PDF queue
    pakete+=(x11-utils) # xprop, xwininfo, xmessage: the hotkey desktop test
    pakete+=(dbus) # dbus-run-session: private session buses for the screen-lock test
    pakete+=(at-spi2-core python3-pyatspi) # the accessibility tree read as a screen reader reads it
    pakete+=(keepassxc)     # the peer the import and export are checked against (keepassxc-cli)
    # The installation test: the desktop's and Debian's checkers.
    pakete+=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl groff-base man-db lintian librsvg2-bin)
    pakete+=(jq) # the keys of tresoria-cli's JSON output against its manual page
    pakete+=(syncthing) # the merge of a real sync service's conflict copy
    # Wayland: a headless wlroots compositor, its clipboard and keyboard tools, Qt's platform plugin;
    # the stand-in desktop portal in Python.
    pakete+=(sway wl-clipboard wtype qt6-wayland python3-dbus python3-gi)
fi

fehlend=()
for p in "${pakete[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        fehlend+=("$p")
    fi
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
if [ "$(id -u)" -ne 0 ]; then
    als_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${als_root[@]}" apt-get update -q
"${als_root[@]}" apt-get install -y -q --no-install-recommends "${fehlend[@]}"
