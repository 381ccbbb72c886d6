#!/usr/bin/env bash
# The check of the account's turn folders (scripts/account-turns-check.sh),
# row by row. Each row has folders of its own under the given folder that
# stand for the user's account (run-user/<uid>, his runtime folder, and
# home, each his alone) and a program folder whose settings his own runs
# save (salvataggi_utente, the program's core), taking their turns in soffil
# and .soffil there. The check passes where only his runs' turns came and
# went, and names what a test leaves.
#   test_turni_account.sh <check> <salvataggi_utente> <folder> [row]
set -u
check=$1 salvataggi=$2 base=$(realpath -m -- "$3") scelta=${4:-}
. "$(dirname "$0")/righe.sh"

prepara() { cartelle_riga "$1"; }

# A run of the user's own program that saves: salva <how>, as
# salvataggi_utente takes it.
salva() { "$salvataggi" "$programma" "$cartella/run-user" "$cartella/home" "$@"; }

# a_meta: a save of the user's that returns once it holds its turn, which
# lasts until fine_turno (or a kill of $TURNO_PID).
a_meta() {
  local riga=
  coproc TURNO { exec "$salvataggi" "$programma" "$cartella/run-user" "$cartella/home" a-meta; }
  avviati+=("$TURNO_PID")
  read -r -t 60 riga <&"${TURNO[0]}"
  [ "$riga" = turno ] || { echo "the user's save took no turn"; return 1; }
}
fine_turno() {
  local fd=${TURNO[1]}
  exec {fd}>&-
  wait "$TURNO_PID"
}
uccidi_turno() {
  kill -KILL "$TURNO_PID" && wait "$TURNO_PID" 2> /dev/null
  return 0
}

# What stands in a place, one name a line.
dentro() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' 2> /dev/null; }

fotografa() { "$check" take "$foto"; }
confronta() { "$check" compare "$foto" "The row" 2> "$cartella/detto"; }

# What the last compare named, one a line: the place, then "made: name",
# "removed: name" or "changed: name".
nominati() {
  LC_ALL=C awk '
    /^The row changed the account.s turn folder / { posto = $0; sub(/^The row changed the account.s turn folder /, "", posto); sub(/:$/, "", posto); next }
    /^  (made|removed|changed): / { sub(/^  /, ""); sub(/ \([^()]*\)$/, ""); print posto " " $0 }' "$cartella/detto" |
    LC_ALL=C sort
}

# The folders hold the user's own files (a note, an empty folder) and
# nothing changes.
riga_nothing_changed() {
  mkdir -m 0700 "$runtime" "$casa" && echo nota > "$casa/appunti" && mkdir "$runtime/vuota" || return 1
  fotografa && passa
}

# A run of the user's makes both folders where none was, and its turns come
# and go between the picture and the compare.
riga_turns_come_and_go() {
  fotografa && salva 5 || return 1
  [ -d "$runtime" ] && [ -d "$casa" ] || { echo "the user's saves made no folder for their turns"; return 1; }
  passa
}

# A save of the user's holds its turn when the check compares.
riga_turn_held_at_compare() {
  fotografa && a_meta || return 1
  [ -n "$(dentro "$casa")" ] || { echo "the user's turn holds no file in $casa"; return 1; }
  passa || return 1
  fine_turno
}

# A save of the user's holds its turn when the picture is taken, and has
# ended it before the compare.
riga_turn_held_at_take() {
  a_meta && fotografa && fine_turno || return 1
  passa
}

# A save killed in its turn between the picture and the compare leaves its
# lock files, which nobody holds, in folders made meanwhile: the files are
# named, not the folders.
riga_leftover_nobody_holds() {
  fotografa && a_meta && uccidi_turno || return 1
  local attesi=() posto nome
  for posto in "$runtime" "$casa"; do
    while IFS= read -r nome; do attesi+=("$posto made: $nome"); done < <(dentro "$posto")
  done
  [ ${#attesi[@]} -gt 0 ] || { echo "the killed save left no lock file"; return 1; }
  nomina "${attesi[@]}"
}

# A save killed in its turn before the picture left its lock files; the
# user's next turn takes them and ends, removing them.
riga_leftover_taken_by_next_turn() {
  a_meta && uccidi_turno || return 1
  [ -n "$(dentro "$casa")" ] || { echo "the killed save left no lock file"; return 1; }
  fotografa && salva 1 || return 1
  [ -z "$(dentro "$casa")" ] || { echo "the user's next turn left the killed one's lock file"; return 1; }
  passa
}

# A file such as a lock file, held under a lock that the program's turns
# never take (flock(2), not an open file description's fcntl lock): not a
# turn of the user's, named.
riga_held_by_flock() {
  mkdir -m 0700 "$casa" && fotografa && (umask 077 && : > "$casa/tenuto") || return 1
  local riga=
  coproc TENUTO { exec 9<> "$casa/tenuto" && flock 9 && echo tenuto && read -r _; }
  avviati+=("$TENUTO_PID")
  read -r -t 60 riga <&"${TENUTO[0]}"
  [ "$riga" = tenuto ] || { echo "no flock held on $casa/tenuto"; return 1; }
  nomina "$casa made: tenuto"
}

# What a test does to the user's own files: one changed, one removed, one
# made the user's alone, and one left.
riga_files_changed_removed_made() {
  mkdir -m 0700 "$runtime" "$casa" && echo uno > "$casa/appunti" && echo due > "$runtime/vecchio" &&
    echo tre > "$casa/chiave" && chmod 0644 "$casa/chiave" && fotografa || return 1
  echo altro > "$casa/appunti" && rm "$runtime/vecchio" && chmod 0600 "$casa/chiave" && echo > "$runtime/lasciato" ||
    return 1
  nomina "$casa changed: appunti" "$casa changed: chiave" "$runtime removed: vecchio" "$runtime made: lasciato"
}

# Twenty rounds beside a run of the user's that saves all the while, as
# fast as the machine goes: each round the picture, at least one save of
# his (a turn) and the compare; every other round a test leaves a file
# there, and that alone is named.
riga_beside_users_saves() {
  local riga= esito=0
  coproc SALVA { exec "$salvataggi" "$programma" "$cartella/run-user" "$cartella/home" finche; }
  avviati+=("$SALVA_PID")
  aspetta test -d "$casa" -a -d "$runtime" || { echo "the user's saves made no folder for their turns"; return 1; }
  venti_giri "$casa" "$casa " || esito=1
  local fd=${SALVA[1]}
  exec {fd}>&-
  read -r -t 60 riga <&"${SALVA[0]}"
  wait "$SALVA_PID" || { echo "the user's run failed after $riga saves"; return 1; }
  return $esito
}

righe "$scelta"
