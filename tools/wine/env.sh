# Sourced by the wine scripts: one private prefix outside the tree, quiet wine.
export WINEPREFIX="${VELMOR_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velmor/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
