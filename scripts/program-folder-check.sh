#!/usr/bin/env bash
# The program folder (build/bin) is where a user starts the program and keeps
# his own files (settings, drawings): the tests work on copies of it. This
# takes a picture of everything under a folder once the build is done, and
# after each test stage tells whether the folder is as it was.
#   scripts/program-folder-check.sh take|take-any <folder> <picture file>
#   scripts/program-folder-check.sh compare <folder> <picture file> [stage [what]]
# compare lists each entry made, removed or changed (and how) and fails when
# there is any; what names the folder in that list ("the program folder").
# An entry is known by its name under the folder ("." the folder itself); the
# picture holds its kind, mode, owner and group, size, modification and
# status-change times, inode, where a link leads and what a regular file
# holds (SHA-256; scripts/folder-picture.sh). take-any takes the picture of
# a place that may hold no folder: of what lies there, or an empty one where
# nothing does, so that compare names what was made there since.
#
# The user may keep the program open meanwhile, started there as `make run`
# starts it, and it saves his settings there: orv_def.ini made (the first
# save) or replaced by a rename from orv_def.ini.<pid>.save-XXXXXX, which the
# save's process makes beside it; a start removes such a file that a killed
# run left. Nothing else of the program's is written there (drawings go to
# the temporary folder, a PDF where the user chooses). So where a run of
# his saved since the picture, these are no change: orv_def.ini made,
# replaced or changed into a regular file, a temporary file of a save of a
# live run of his made or changed (one whose process has ended is named),
# one gone, and the folder's own times and size. A run of his saved where
# the account's turn folders were made or their times changed since the
# picture (the saves after the first take their turns there; the tests
# never use them), or where a run of his was live at the picture or is at
# the compare: one of the folder's Soffil, in that folder, that does not
# descend from the shell that runs the check (scripts/user-runs.sh). This
# lets through what a test would do to those entries in a stage where the
# user also saved or kept the program open (a test writing orv_def.ini),
# never anything else; and a first save of a run started and ended between
# the picture and the compare, which takes no turn, is named. A compare
# that finds something while a run of his saved looks again a moment later
# until two looks agree (a save caught halfway). The picture's other file
# (<picture file>.runs) holds what told of his runs when it was taken.
set -euo pipefail

usage() {
  echo "usage: $0 take|take-any|compare <folder> <picture file> [stage [what]]" >&2
  exit 2
}
[ $# -ge 3 ] || usage
action=$1 folder=$2 picture=$3 stage=${4:-the tests} what=${5:-the program folder}
while [ "${folder%/}" != "$folder" ] && [ "$folder" != / ]; do folder=${folder%/}; done

. "$(dirname "$0")/folder-picture.sh"
. "$(dirname "$0")/user-runs.sh"
# A save's temporary file may go between the folder's read and a look at it.
picture_find_options=(-ignore_readdir_race)

# What tells of the user's runs now, one a line: each turn place as it
# stands, then "run <id>" for each live run of his in the folder.
runs_now() {
  turn_places_now | sed 's/^/place /'
  user_runs "$folder" | sed 's/^/run /'
}

# saved_meanwhile <runs>: whether a run of the user's saved since the
# picture, runs being the live ones as read after the picture now.
saved_meanwhile() {
  [ -f "$picture.runs" ] || return 1
  [ -z "$1" ] || return 0
  ! grep -q '^run ' "$picture.runs" || return 0
  ! cmp -s <(grep '^place ' "$picture.runs") <(turn_places_now | sed 's/^/place /')
}

# judge <picture before> <picture now> <runs> <saved>: what changed, as
# picture_changes names it; where saved is 1, less what the user's runs
# (their ids in runs) account for.
judge() {
  local before=$1 now=$2
  if [ "$4" != 1 ]; then
    picture_changes "$before" "$now"
    return
  fi
  LC_ALL=C awk -F '\t' -v OFS='\t' -v runs="${3//$'\n'/ }" -v b="$now.before" -v n="$now.now" '
    function temporary(name) {
      return name ~ /^orv_def\.ini\.[0-9]+\.save-[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$/
    }
    function maker(name) { sub(/^orv_def\.ini\./, "", name); sub(/\..*$/, "", name); return name }
    BEGIN { split(runs, r, " "); for (i in r) run[r[i]] }
    FILENAME == ARGV[1] { before[$1] = $0; next }
    { now[$1] = $0; kind[$1] = $2 }
    END {
      for (k in now) {
        if (k == "orv_def.ini" && kind[k] == "regular file") mine[k]
        else if (temporary(k) && (!(k in before) || before[k] != now[k]) && (maker(k) in run)) mine[k]
      }
      for (k in before) if (temporary(k) && !(k in now)) mine[k]
      # The folder: its times and size follow its entries.
      if (("." in before) && ("." in now)) {
        split(before["."], f, "\t"); f[5] = f[6] = f[7] = "-"
        before["."] = f[1] OFS f[2] OFS f[3] OFS f[4] OFS f[5] OFS f[6] OFS f[7] OFS f[8] OFS f[9] OFS f[10]
        split(now["."], f, "\t"); f[5] = f[6] = f[7] = "-"
        now["."] = f[1] OFS f[2] OFS f[3] OFS f[4] OFS f[5] OFS f[6] OFS f[7] OFS f[8] OFS f[9] OFS f[10]
      }
      for (k in before) if (!(k in mine)) print before[k] > b
      for (k in now) if (!(k in mine)) print now[k] > n
    }' "$before" "$now"
  touch "$now.before" "$now.now"
  picture_changes "$now.before" "$now.now"
  rm -f "$now.before" "$now.now"
}

case $action in
  take|take-any)
    # What tells of his runs first: a save that ends as the picture is
    # taken shows in the turns after it.
    runs_now > "$picture.runs.new"
    if [ -d "$folder" ] || { [ "$action" = take-any ] && { [ -e "$folder" ] || [ -L "$folder" ]; }; }; then
      picture_of "$folder" > "$picture.new"
    elif [ "$action" = take-any ]; then
      : > "$picture.new"
    else
      rm -f "$picture.runs.new"
      echo "$folder: no such folder" >&2
      exit 1
    fi
    mv -f "$picture.new" "$picture"
    mv -f "$picture.runs.new" "$picture.runs"
    ;;
  compare)
    [ -f "$picture" ] || { echo "$picture: no picture of $folder to compare with" >&2; exit 1; }
    now=$(mktemp)
    trap 'rm -f -- "$now" "$now.before" "$now.now"' EXIT
    changes= previous= looks=0
    while :; do
      : > "$now"
      if [ -e "$folder" ] || [ -L "$folder" ]; then picture_of "$folder" > "$now"; fi
      runs=$(user_runs "$folder")
      saved=0
      if saved_meanwhile "$runs"; then saved=1; fi
      changes=$(judge "$picture" "$now" "$runs" "$saved")
      # A save caught halfway (its process ended as it was looked at, an
      # entry missed as another was renamed) is not there a moment later.
      if [ -z "$changes" ] || [ $saved = 0 ] || [ "$changes" = "$previous" ] || [ $((looks += 1)) -ge 10 ]; then break; fi
      previous=$changes
      sleep 0.2
    done
    if [ -n "$changes" ]; then
      echo "$stage changed $what $folder:" >&2
      sed 's/^/  /' <<< "$changes" >&2
      exit 1
    fi
    ;;
  *) usage ;;
esac
