#!/usr/bin/env bash
# After the print-queue tests: no scheduler of theirs still runs and none of
# their folders is left. A scheduler found is reported, then stopped by its
# process id so that it does not outlive the run.
set -u
cartella=$1
rimasti=0
# Only the processes whose command line names cupsd are read in full.
for f in $(grep -lsa cupsd /proc/[0-9]*/cmdline); do
  p=${f%/cmdline}
  riga=$(tr '\0' ' ' 2>/dev/null < "$f") || continue
  case "$riga" in
    *cupsd*"$cartella"/*|*cupsd*/soffil-cups-*)
      pid=${p#/proc/}
      echo "left running: pid $pid: $riga"
      kill -TERM "$pid" 2>/dev/null
      rimasti=1 ;;
  esac
done
for d in "$cartella"/* "${TMPDIR:-/tmp}"/soffil-cups-*; do
  [ -e "$d" ] || continue
  echo "left behind: $d"
  rm -rf -- "$d"
  rimasti=1
done
if [ $rimasti -eq 0 ]; then echo "no print scheduler left running"; fi
exit $rimasti
