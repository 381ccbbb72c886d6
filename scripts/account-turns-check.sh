#!/usr/bin/env bash
# The saves' turns of a user's runs lie in his account: soffil in his
# runtime folder /run/user/<uid> and .soffil in the home his account entry
# names. The tests take theirs in folders of their own. This takes a picture
# of those two folders of the user who runs it (whether or not they are
# there) before the tests, and after each stage tells whether what they hold
# is as it was, naming what was made, removed or changed there.
#   scripts/account-turns-check.sh take <picture prefix>
#   scripts/account-turns-check.sh compare <picture prefix> [stage]
# TURNS_CHECK_RUNTIME_ROOT (for /run/user) and TURNS_CHECK_HOME (for the
# home) name other places: the check's own test (scripts/user-runs.sh).
#
# The user may run the program meanwhile, and its saves take turns there: a
# turn makes the folder where it is missing (0700) and a lock file of his
# alone, which it holds under an open file description's write lock (fcntl
# F_OFD_SETLK: OFDLCK in /proc/locks) and removes before it lets go. So the
# folders are judged by what they hold, not by their times: a folder made
# meanwhile is no change, nor a file of that kind held under such a lock
# when it is looked at (a turn under way then, or when the picture was
# taken), nor an empty one that was there before and is gone (a later turn
# took it and ended). One that nobody holds may be a turn caught as it
# begins or ends: it is looked at again a moment later, until two looks
# agree. Anything else made, removed or changed is named
# (scripts/folder-picture.sh): a lock file that nobody holds, and one held
# under another kind of lock (flock, a process's POSIX lock), which the
# program's turns never take.
set -euo pipefail

usage() {
  echo "usage: $0 take|compare <picture prefix> [stage]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
action=$1 prefix=$2 stage=${3:-the tests}
. "$(dirname "$0")/folder-picture.sh"
. "$(dirname "$0")/user-runs.sh"
# A turn's lock file may go between a folder's read and a look at the file.
picture_find_options=(-ignore_readdir_race)
user=$(id -un 2> /dev/null) || user=$uid  # as find names owners
places=("${turn_places[@]}")

# The files (device:inode as /proc/locks gives them) held under an open
# file description's write lock now, one a line; none where /proc is not
# there to tell.
held() {
  awk '$2 == "OFDLCK" && $4 == "WRITE" { print $6 }' /proc/locks 2> /dev/null || true
}

# look <place> <out>: the picture of place with an eleventh field on each
# line: "held" for a file of the kind of a lock file (a regular file of the
# user's alone) held under such a lock before or after the picture was
# taken, "lock" for one of that kind that nobody held, "-" for the rest.
look() {
  local place=$1 out=$2 locks dev=
  : > "$out"
  [ -e "$place" ] || [ -L "$place" ] || return 0
  locks=$(held)
  picture_of "$place" > "$out.picture"
  locks+=$'\n'$(held)
  # The device of the folder's files as /proc/locks writes it: its file
  # system's, as the mount table gives it (the last mount on a place is the
  # one seen), where stat gives a btrfs subvolume's number of its own.
  if [ -d "$place" ] && [ ! -L "$place" ]; then
    dev=$(findmnt -n -r -o MAJ:MIN -T "$place" 2> /dev/null | tail -n 1) || dev=
    [ -n "$dev" ] || dev=$(stat -c '%Hd:%Ld' "$place" 2> /dev/null) || dev=
    [ -z "$dev" ] || dev=$(printf '%02x:%02x:' "${dev%%:*}" "${dev#*:}")
  fi
  LC_ALL=C awk -F '\t' -v OFS='\t' -v dev="$dev" -v user="$user" '
    FILENAME == ARGV[1] { if ($0 != "") locks[$0]; next }
    {
      lock = $2 == "regular file" && ($3 ~ /00$/ || $3 == "0") && index($4, user ":") == 1
      print $0, !lock ? "-" : dev != "" && (dev $8) in locks ? "held" : "lock"
    }' <(printf '%s\n' "$locks") "$out.picture" > "$out"
  rm -f "$out.picture"
}

# What a picture of look's holds that a turn of the user's does not account
# for: the lines that two looks must share. A folder's times and size
# follow its entries; a file's times tell it from a file of a later turn
# that got the same inode.
held_by_nobody() {
  LC_ALL=C awk -F '\t' -v OFS='\t' '$11 != "held" { if ($2 == "folder") $5 = $6 = $7 = ""; print }' "$1"
}

# settle <place> <out>: look at place, and again a moment later while a
# file of the kind of a lock file that nobody holds is in sight, until two
# looks agree on what nobody holds. A look that meets a turn as it begins
# or after its lock was read is told from the next by its times; runs that
# save without pause may show one in half the looks, so up to 50 are taken.
settle() {
  local place=$1 out=$2 tries=50
  look "$place" "$out"
  while grep -q $'\tlock$' "$out" && [ $((tries -= 1)) -gt 0 ]; do
    sleep 0.2
    look "$place" "$out.again"
    if cmp -s <(held_by_nobody "$out") <(held_by_nobody "$out.again"); then
      mv -f "$out.again" "$out"
      break
    fi
    mv -f "$out.again" "$out"
  done
}

# judge <picture before> <picture now>: what changed between two pictures
# of look's, as picture_changes names it, leaving out what the turns of the
# user's runs make and take away.
judge() {
  local before=$1 now=$2
  LC_ALL=C awk -F '\t' -v OFS='\t' -v b="$before.judged" -v n="$now.judged" '
    function plain(line,  f) {
      split(line, f, "\t")
      if (f[2] == "folder") f[5] = "-"  # a folder'"'"'s size follows its entries
      return f[1] OFS f[2] OFS f[3] OFS f[4] OFS f[5] OFS f[6] OFS f[7] OFS f[8] OFS f[9] OFS f[10]
    }
    FILENAME == ARGV[1] {
      if ($11 == "held") held[$1] = $7 " " $8  # the same file: its status change and inode
      else {
        before[$1] = plain($0)
        empty_lock[$1] = $11 == "lock" && $5 == 0
      }
      next
    }
    $11 == "held" || ($1 in held && held[$1] == $7 " " $8) { next }
    { now[$1] = plain($0); folder[$1] = $2 == "folder" }
    END {
      # A folder made meanwhile holds nothing by itself.
      if (!("." in before) && ("." in now) && folder["."]) before["."] = now["."]
      for (k in before) if ((k in now) || !empty_lock[k]) print before[k] > b
      for (k in now) print now[k] > n
    }' "$before" "$now"
  touch "$before.judged" "$now.judged"
  picture_changes "$before.judged" "$now.judged" modified status-changed inode
  rm -f "$before.judged" "$now.judged"
}

status=0
for i in "${!places[@]}"; do
  place=${places[$i]} picture=$prefix.$i
  case $action in
    take)
      settle "$place" "$picture.new"
      mv -f "$picture.new" "$picture"
      ;;
    compare)
      [ -f "$picture" ] || { echo "$picture: no picture of $place to compare with" >&2; exit 1; }
      now=$(mktemp)
      trap 'rm -f -- "$now" "$now.again" "$now.picture" "$now.judged"' EXIT
      settle "$place" "$now"
      changes=$(judge "$picture" "$now")
      rm -f "$now"
      if [ -n "$changes" ]; then
        echo "$stage changed the account's turn folder $place:" >&2
        sed 's/^/  /' <<< "$changes" >&2
        status=1
      fi
      ;;
    *) usage ;;
  esac
done
exit $status
