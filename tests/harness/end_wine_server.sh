# Ends the Wine server that the Wine tests keep for a pass: the cleanup of their fixture.
# Usage: sh end_wine_server.sh PREFIX
# wineserver -k returns once the server has gone. It fails when no server runs for the prefix
# (no Wine test ran, or the prefix was never made), and without Wine there is none to end: both
# leave nothing behind.
command -v wineserver >/dev/null || exit 0
WINEPREFIX=$1 WINEDEBUG=-all wineserver -k 2>/dev/null
exit 0
