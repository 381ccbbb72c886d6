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
set -euo pipefail

usage() {
  echo "usage: $0 take|take-any|compare <folder> <picture file> [stage [what]]" >&2
  exit 2
}
[ $# -ge 3 ] || usage
action=$1 folder=$2 picture=$3 stage=${4:-the tests} what=${5:-the program folder}
while [ "${folder%/}" != "$folder" ] && [ "$folder" != / ]; do folder=${folder%/}; done

. "$(dirname "$0")/folder-picture.sh"

case $action in
  take|take-any)
    if [ -d "$folder" ] || { [ "$action" = take-any ] && { [ -e "$folder" ] || [ -L "$folder" ]; }; }; then
      picture_of "$folder" > "$picture.new"
    elif [ "$action" = take-any ]; then
      : > "$picture.new"
    else
      echo "$folder: no such folder" >&2
      exit 1
    fi
    mv -f "$picture.new" "$picture"
    ;;
  compare)
    [ -f "$picture" ] || { echo "$picture: no picture of $folder to compare with" >&2; exit 1; }
    now=$(mktemp)
    trap 'rm -f "$now"' EXIT
    if [ -e "$folder" ] || [ -L "$folder" ]; then picture_of "$folder" > "$now"; fi
    changes=$(picture_changes "$picture" "$now")
    if [ -n "$changes" ]; then
      echo "$stage changed $what $folder:" >&2
      sed 's/^/  /' <<< "$changes" >&2
      exit 1
    fi
    ;;
  *) usage ;;
esac
