#!/usr/bin/env bash
# The check of the program folder (scripts/program-folder-check.sh) beside
# the user's own program, row by row. Each row has folders of its own under
# the given folder: a program folder as the build leaves it, with the
# user's program (salvataggi_utente, the saves of the program's core, as
# Soffil) and files of his, and the account's places of the turns
# (run-user/<uid>, his runtime folder, and home, each his alone). The
# user's runs are started there as `make run` starts them, from another
# window: in the program folder, no descendants of the row (which stands
# for the test stage). The check passes where only his saves changed the
# folder, and names what a test leaves there.
#   test_cartella_programma.sh <check> <salvataggi_utente> <folder> [row]
set -u
check=$1 salvataggi=$2 base=$(realpath -m -- "$3") scelta=${4:-}
. "$(dirname "$0")/righe.sh"

# The row's folders (cartelle_riga), the program folder as the build leaves
# it with the user's program and files of his.
prepara() {
  cartelle_riga "$1" && mkdir -p "$programma/Orvesta_it" || return 1
  # A copy: a link's count, which the other rows change, is in the picture.
  cp -- "$salvataggi" "$programma/Soffil" && echo archivio > "$programma/Orvesta_it/A.DAT" && echo nota > "$programma/nota"
}

# utente <how>: the user's own run, as salvataggi_utente takes how, started
# in the program folder from elsewhere (its parent ends at once); its
# standard input is written on UTENTE_IN, its output read on UTENTE_OUT.
UTENTE_IN= UTENTE_OUT= utente_pid=
utente() {
  rm -f "$cartella/in" "$cartella/out"
  mkfifo "$cartella/in" "$cartella/out" || return 1
  (
    cd "$programma" &&
      exec ./Soffil "$programma" "$cartella/run-user" "$cartella/home" "$1" < "$cartella/in" > "$cartella/out" &
    echo $! > "$cartella/pid"
  )
  exec {UTENTE_IN}> "$cartella/in" {UTENTE_OUT}< "$cartella/out"
  utente_pid=$(< "$cartella/pid")
  avviati+=("$utente_pid")
}

# A line from the user's run (a minute at most).
sentito() {
  local riga=
  read -r -t 60 riga <&"$UTENTE_OUT"
  [ "$riga" = "$1" ] && return 0
  echo "the user's run said \"$riga\" where it should have said \"$1\""
  return 1
}

# The user changes the language in his run (utente a-comando): it saves.
salva_ora() {
  echo >&"$UTENTE_IN" && sentito salvato
}

# Waits until the user's run has ended and been reaped (its id free):
# its process is gone for every check and for the program's own.
sparito() {
  local volte=600
  while [ -e "/proc/$utente_pid" ]; do
    [ $((volte -= 1)) -gt 0 ] || { echo "the user's run does not end"; return 1; }
    sleep 0.1
  done
}

# The user's run ends (standard input closed).
fine_utente() {
  exec {UTENTE_IN}>&-
  timeout 60 cat <&"$UTENTE_OUT" > /dev/null
  sparito
}

# The user's run is killed (a save in its turn, say), leaving what it left.
uccidi_utente() { kill -KILL "$utente_pid" && sparito; }

# Saves of the settings by a run that ends before the call returns: salva <how>.
salva() { (cd "$programma" && exec ./Soffil "$programma" "$cartella/run-user" "$cartella/home" "$@"); }

# The temporary files of saves in the program folder.
temporanei() { find "$programma" -mindepth 1 -maxdepth 1 -name 'orv_def.ini.*.save-*' -printf '%f\n'; }

fotografa() { "$check" take "$programma" "$foto"; }
confronta() { "$check" compare "$programma" "$foto" "The row" 2> "$cartella/detto"; }

# What the last compare named, one a line: "made: name", "removed: name" or
# "changed: name".
nominati() {
  LC_ALL=C awk '
    /^The row changed the program folder / { dentro = 1; next }
    dentro && /^  (made|removed|changed): / { sub(/^  /, ""); sub(/ \([^()]*\)$/, ""); print }' "$cartella/detto" |
    LC_ALL=C sort
}

# Nothing changes, the user's run open beside it.
riga_nothing_changed() {
  utente a-comando && salva_ora && fotografa && passa
}

# The user's run, open when the picture is taken, saves for the first time
# (the file made, no turn taken) before the compare.
riga_first_save_while_open() {
  utente a-comando && fotografa && salva_ora || return 1
  [ -f "$programma/orv_def.ini" ] || { echo "the user's save made no settings file"; return 1; }
  passa
}

# The user's run, open while a build replaced the program's file before
# the picture, saves for the first time.
riga_first_save_after_rebuild() {
  utente a-comando && cp -- "$salvataggi" "$programma/Soffil.nuovo" && mv -- "$programma/Soffil.nuovo" "$programma/Soffil" &&
    fotografa && salva_ora && passa
}

# The user's run saves again (the file replaced, its turn taken).
riga_later_save_while_open() {
  utente a-comando && salva_ora && fotografa && salva_ora && salva_ora && passa
}

# The user's run, open when the picture is taken, saves for the first time
# and ends before the compare.
riga_first_save_run_ended() {
  utente a-comando && fotografa && salva_ora && fine_utente && passa
}

# Runs started and ended between the picture and the compare, their saves
# after the first taking their turns in the account's folders.
riga_saves_of_runs_that_ended() {
  salva 1 && fotografa && salva 2 && passa
}

# A save under way when the compare looks: the file made by the run's first
# save, its second's temporary file there, its turn held.
riga_save_under_way_at_compare() {
  fotografa && utente a-meta && sentito turno || return 1
  [ -n "$(temporanei)" ] || { echo "the save under way has no temporary file"; return 1; }
  passa || return 1
  fine_utente
}

# A save under way when the picture is taken, ended before the compare.
riga_save_under_way_at_picture() {
  utente a-meta && sentito turno && fotografa && fine_utente || return 1
  [ -z "$(temporanei)" ] || { echo "the save left its temporary file"; return 1; }
  passa
}

# A start of the user's program removes the temporary file of a save that
# was killed before the picture.
riga_leftover_removed_by_start() {
  utente a-meta && sentito turno && uccidi_utente || return 1
  [ -n "$(temporanei)" ] || { echo "the killed save left no temporary file"; return 1; }
  fotografa && utente a-comando && salva_ora || return 1
  [ -z "$(temporanei)" ] || { echo "the start left the killed save's file"; return 1; }
  passa
}

# A save killed in its turn between the picture and the compare: its
# temporary file, which no live process made, is named, not the settings
# file its run made.
riga_leftover_of_killed_save() {
  fotografa && utente a-meta && sentito turno && uccidi_utente || return 1
  local rimasto
  rimasto=$(temporanei)
  [ -n "$rimasto" ] || { echo "the killed save left no temporary file"; return 1; }
  nomina "made: $rimasto"
}

# What a test leaves beside the saves of the user's open run: a file made,
# one of his changed, one removed, a file named as a save's temporary file
# whose process is not alive, the folder's mode.
riga_test_leftovers_beside_users_saves() {
  utente a-comando && salva_ora && fotografa && salva_ora || return 1
  echo lasciato > "$programma/lasciato" && echo altro > "$programma/Orvesta_it/A.DAT" && rm "$programma/nota" &&
    (umask 077 && echo > "$programma/orv_def.ini.4194304.save-Ab12cD") && chmod 0700 "$programma" && salva_ora ||
    return 1
  nomina "made: lasciato" "changed: Orvesta_it/A.DAT" "removed: nota" "made: orv_def.ini.4194304.save-Ab12cD" \
    "changed: ."
}

# The settings file written with no run of the user's open nor saving: named.
riga_settings_changed_without_run() {
  salva 1 && fotografa || return 1
  printf 'x' >> "$programma/orv_def.ini" || return 1
  nomina "changed: orv_def.ini"
}

# A run of the folder's program that descends from the stage (a test's)
# makes the settings file: named, the folder's times too.
riga_settings_made_by_stage_run() {
  fotografa || return 1
  coproc STADIO { cd "$programma" && exec ./Soffil "$programma" "$cartella/run-user" "$cartella/home" a-comando; }
  avviati+=("$STADIO_PID")
  local riga=
  echo >&"${STADIO[1]}" && read -r -t 60 riga <&"${STADIO[0]}" || return 1
  [ "$riga" = salvato ] || { echo "the stage's run saved nothing"; return 1; }
  nomina "made: orv_def.ini" "changed: ." || return 1
  local fd=${STADIO[1]}
  exec {fd}>&-
  wait "$STADIO_PID"
}

# Twenty rounds beside a run of the user's that saves all the while, as
# fast as the machine goes: each round the picture, at least one save of
# his and the compare; every other round a test leaves a file there, and
# that alone is named.
riga_beside_users_saves() {
  local esito=0
  utente finche || return 1
  aspetta test -f "$programma/orv_def.ini" || { echo "the user's run saves nothing"; return 1; }
  venti_giri "$programma" "" || esito=1
  exec {UTENTE_IN}>&-
  local riga=
  read -r -t 60 riga <&"$UTENTE_OUT"
  [ -n "$riga" ] || { echo "the user's run failed"; return 1; }
  return $esito
}

righe "$scelta"
