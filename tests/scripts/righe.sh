# What the two checks' row scripts share: a row's folders and the end of
# what it started, waiting, the verdicts on a compare, and the run of the
# rows. The script that sources it gives prepara <row> (calling
# cartelle_riga), confronta (the compare, what it said in $cartella/detto)
# and nominati (what that named, one a line, as nomina's arguments are
# written), and its rows as functions riga_<name>.

# cartelle_riga <row>: the row's folders under $base: ones that stand for
# the user's account (run-user/<uid>, his runtime folder, and home, each his
# alone), where the turns' places are runtime and casa, a program folder
# whose settings his runs save, and the check's picture foto; the checks
# are told to take the account's places there.
cartella= programma= runtime= casa= foto=
cartelle_riga() {
  local uid
  uid=$(id -u)
  mkdir -p "$base" && cartella=$(mktemp -d "$base/$1.XXXXXX") || return 1
  runtime=$cartella/run-user/$uid/soffil casa=$cartella/home/.soffil
  programma=$cartella/programma foto=$cartella/foto
  mkdir -p "$cartella/run-user/$uid" "$cartella/home" "$programma" &&
    chmod 0700 "$cartella/run-user/$uid" "$cartella/home" || return 1
  export TURNS_CHECK_RUNTIME_ROOT=$cartella/run-user TURNS_CHECK_HOME=$cartella/home
}

# Whether a process is there still (not ended, nor waiting to be reaped).
vive() {
  local stato
  read -r stato 2> /dev/null < "/proc/$1/stat" || return 1
  stato=${stato##*) }
  [ "${stato%% *}" != Z ]
}

# The processes a row started (their ids in avviati), killed and waited
# for as it ends; then its folders go.
avviati=()
ferma() {
  local pid volte
  for pid in "${avviati[@]}"; do kill -KILL "$pid" 2> /dev/null; done
  for pid in "${avviati[@]}"; do
    volte=100
    while vive "$pid" && [ $((volte -= 1)) -gt 0 ]; do sleep 0.05; done
  done
  wait 2> /dev/null
  [ -z "$cartella" ] || rm -rf -- "$cartella"
}

# Waits (a minute at most) until the command succeeds.
aspetta() {
  local volte=600
  until "$@"; do
    [ $((volte -= 1)) -gt 0 ] || return 1
    sleep 0.1
  done
}

# Whether the settings file is another than the one whose inode is given: a
# save replaced it.
salvato_dopo() { [ "$(stat -c %i "$programma/orv_def.ini" 2> /dev/null)" != "$1" ]; }

passa() {
  confronta && return 0
  echo "the check failed:"
  cat "$cartella/detto"
  return 1
}

# nomina <what>...: the compare fails naming those and nothing else.
nomina() {
  if confronta; then
    echo "the check passed where it should have named:"
    printf '  %s\n' "$@"
    return 1
  fi
  [ "$(nominati)" = "$(printf '%s\n' "$@" | LC_ALL=C sort)" ] && return 0
  echo "the check said:"
  cat "$cartella/detto"
  echo "where it should have named only:"
  printf '  %s\n' "$@"
  return 1
}

# venti_giri <folder> <prefix>: twenty rounds beside a run of the user's
# that saves all the while; in each, a picture, then a save of his and the
# compare. Every other round a test leaves a file in <folder>, and that alone
# is named (as "<prefix>made: <file>"); fails where any round does.
venti_giri() {
  local dove=$1 prefisso=$2 r prima esito=0
  for r in $(seq 1 20); do
    fotografa || return 1
    prima=$(stat -c %i "$programma/orv_def.ini")
    [ $((r % 2)) -eq 0 ] || echo "round $r" > "$dove/lasciato-$r" || return 1
    aspetta salvato_dopo "$prima" || { echo "the user's run saves no more"; return 1; }
    if [ $((r % 2)) -eq 0 ]; then
      passa || { echo "(round $r)"; esito=1; }
    else
      nomina "${prefisso}made: lasciato-$r" || { echo "(round $r)"; esito=1; }
      rm -f "$dove/lasciato-$r"
    fi
  done
  return $esito
}

# righe [row]: each row (or the one named), each in a subshell of its own
# with its folders; fails where any does.
righe() {
  local scelta=${1:-} righe riga falliti=0
  righe=$(declare -F | awk '$3 ~ /^riga_/ { sub(/^riga_/, "", $3); print $3 }')
  if [ -n "$scelta" ]; then
    declare -F "riga_$scelta" > /dev/null || { echo "no row $scelta" >&2; return 2; }
    righe=$scelta
  fi
  for riga in $righe; do
    if ( prepara "$riga" || exit 1; trap ferma EXIT; "riga_$riga" ); then
      echo "$riga: passed"
    else
      echo "$riga: FAILED"
      falliti=$((falliti + 1))
    fi
  done
  [ $falliti -eq 0 ]
}
