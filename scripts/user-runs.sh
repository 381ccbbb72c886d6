# What tells of the user's own runs of the program, for
# account-turns-check.sh and program-folder-check.sh (sourced by both).
#
# The saves of his runs take their turns in his account: soffil in his
# runtime folder /run/user/<uid> and .soffil in the home his account entry
# names (turn_places); the tests take theirs under build/test-tmp.
# TURNS_CHECK_RUNTIME_ROOT (for /run/user) and TURNS_CHECK_HOME (for the
# home) name other places: the checks' own tests.
uid=$(id -u)
if [ -n "${TURNS_CHECK_HOME+set}" ]; then
  home=$TURNS_CHECK_HOME
else
  home=$(getent passwd "$uid" | cut -d: -f6) || home=
fi
turn_places=("${TURNS_CHECK_RUNTIME_ROOT:-/run/user}/$uid/soffil")
[ -z "$home" ] || turn_places+=("${home%/}/.soffil")

# The turn places as they stand, one a line: their kind, modification and
# status-change times (as the file system keeps them) and inode; a turn
# makes and removes its lock file there, so their times change with each.
turn_places_now() {
  local place
  for place in "${turn_places[@]}"; do
    printf '%s\n' "$(find "$place" -maxdepth 0 -printf '%y %T@ %C@ %i' 2> /dev/null)"
  done
}

# descends <process> <ancestor>: whether the process is the ancestor or one
# of its descendants.
descends() {
  local p=$1 ancestor=$2 stat n=0
  while [[ $p =~ ^[0-9]+$ ]] && [ "$p" -gt 1 ] && [ $((n += 1)) -lt 10000 ]; do
    [ "$p" != "$ancestor" ] || return 0
    read -r stat 2> /dev/null < "/proc/$p/stat" || return 1
    stat=${stat##*) }  # past the command's name, which may hold anything
    set -- $stat       # its state, its parent, ...
    p=$2
  done
  return 1
}

# user_runs <folder>: the live runs of the user's program started in the
# folder, one process id a line: processes of his whose executable is the
# folder's Soffil (one replaced by a build since shows "(deleted)") and
# whose working folder is the folder, as `make run` starts it, and that do
# not descend from the check or the shell that runs it (a test stage's):
# the tests work on copies and never start it there, but one that did
# would not be the user's.
user_runs() {
  local folder program dir exe pid
  folder=$(cd -- "$1" 2> /dev/null && pwd -P) || return 0
  program=$folder/Soffil
  for dir in /proc/[0-9]*; do
    # The working folder first: a test of the shell's own, no process started.
    [ "$dir/cwd" -ef "$folder" ] && [ -O "$dir" ] || continue
    exe=$(readlink -- "$dir/exe" 2> /dev/null) || continue
    [ "$exe" = "$program" ] || [ "$exe" = "$program (deleted)" ] || continue
    pid=${dir#/proc/}
    descends "$pid" $$ || descends "$pid" "$PPID" || echo "$pid"
  done
}
