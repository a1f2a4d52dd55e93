# shellcheck shell=bash
# The Wine the Windows runs play in (scripts/wine-smoke.sh, scripts/wine-parity.sh), said once.
# Everything Wine writes stays in one folder of the Windows build: its prefix and a home of its
# own, whose sound device is a null one. Sourced from the repository's root.
#   wine_env FOLDER   exports the environment of the prefix in FOLDER (an absolute path): no
#                     display, no debug output, no Mono or Gecko installer, no menu entries
#   wine_env_make     installs Wine when missing and makes FOLDER afresh (the home, then the
#                     prefix, by a first run), its server left running for the runs to share
#   wine_env_serve    starts the server every run of this script shares (one that already runs
#                     is taken); it is ended when the script exits
wine=/usr/bin/wine

wine_env() {
    wine_folder=$1
    export WINEPREFIX=$wine_folder/prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME=$wine_folder/home
    unset DISPLAY WAYLAND_DISPLAY
}

wine_env_make() {
    scripts/install-deps.sh wine
    rm -rf "$wine_folder"
    mkdir -p "$WINEPREFIX" "$HOME"
    # Without a sound device Wine's XAudio2 crashes making the mastering voice: a null one.
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    wine_env_serve
    "$wine" cmd.exe /c exit >/dev/null 2>&1
}

wine_env_serve() {
    wineserver=/usr/lib/wine/wineserver
    [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
    # Each run then starts in well under a second.
    "$wineserver" -p >/dev/null 2>&1 || true
    trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
}
