#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, on the first display
# free at that moment) with Qt's X11 platform: what only an X server has, the
# mouse's selection paste, is tested there. The server ends with its last
# client and is stopped by its process id in any case; the program is stopped
# well before the test's own time runs out, so nothing outlives the test.
set -u
cartella=$(mktemp -d "${TMPDIR:-/tmp}/soffil-x11-XXXXXX") || exit 1
server=
fine() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf -- "$cartella"
}
trap fine EXIT
trap 'exit 130' INT TERM HUP
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$cartella/schermo" 2>"$cartella/errori" &
server=$!
# The server writes its display number once it takes connections.
for _ in $(seq 100); do
  [ -s "$cartella/schermo" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
schermo=$(head -n 1 "$cartella/schermo" 2>/dev/null)
if [ -z "$schermo" ]; then
  echo "Xvfb did not start:"
  cat "$cartella/errori"
  exit 1
fi
echo "X server :$schermo"
DISPLAY=":$schermo" QT_QPA_PLATFORM=xcb SOFFIL_PROVA_X11=1 timeout -k 10 "${SOFFIL_X11_SECONDI:-240}" "$@"
