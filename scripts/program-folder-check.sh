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
# holds (SHA-256). take-any takes the picture of a place that may hold no
# folder: of what lies there, or an empty one where nothing does, so that
# compare names what was made there since.
set -euo pipefail

usage() {
  echo "usage: $0 take|take-any|compare <folder> <picture file> [stage [what]]" >&2
  exit 2
}
[ $# -ge 3 ] || usage
action=$1 folder=$2 picture=$3 stage=${4:-the tests} what=${5:-the program folder}
while [ "${folder%/}" != "$folder" ] && [ "$folder" != / ]; do folder=${folder%/}; done

# One line per entry, sorted by name: name, then tab-separated fields in the
# order of the names in `fields`. Names are quoted as bash quotes them, so a
# tab or a new line in a name stays on its line.
fields=(kind mode owner size modified status-changed inode link-target content)
picture_of() {
  local name kind mode owner size mtime ctime inode target content line
  # Every regular file's hash in one run (NUL-ended lines keep names as they are).
  local -A hashes=()
  while IFS= read -r -d '' line; do
    hashes["${line#*  }"]=${line%%  *}
  done < <(find "$1" -type f -print0 | xargs -0 -r sha256sum -z 2> /dev/null)
  find "$1" -printf '%P\0%y\0%m\0%u:%g\0%s\0%TY-%Tm-%Td %TT\0%CY-%Cm-%Cd %CT\0%i\0%l\0' |
    while IFS= read -r -d '' name && IFS= read -r -d '' kind && IFS= read -r -d '' mode &&
      IFS= read -r -d '' owner && IFS= read -r -d '' size && IFS= read -r -d '' mtime &&
      IFS= read -r -d '' ctime && IFS= read -r -d '' inode && IFS= read -r -d '' target; do
      content=-
      case $kind in
        f) kind="regular file" content=${hashes["$1${name:+/$name}"]:-(unreadable)} ;;
        d) kind=folder ;;
        l) kind="symbolic link" ;;
        p) kind=FIFO ;;
        s) kind=socket ;;
        c) kind="character device" ;;
        b) kind="block device" ;;
      esac
      [ -n "$name" ] || name=.
      [ -n "$target" ] || target=-
      mtime=${mtime:0:29} ctime=${ctime:0:29}  # nanoseconds
      printf '%q\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$kind" "$mode" "$owner" "$size" \
        "$mtime" "$ctime" "$inode" "$target" "$content"
    done | LC_ALL=C sort
}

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
    changes=$(LC_ALL=C awk -F '\t' -v names="${fields[*]}" '
      BEGIN { n = split(names, field, " ") }
      FILENAME == ARGV[1] { before[$1] = $0; next }
      { after[$1] = $0 }
      END {
        for (k in before) if (!(k in after)) {
          split(before[k], b, "\t"); print "removed: " k " (" b[2] ")"
        }
        for (k in after) {
          split(after[k], a, "\t")
          if (!(k in before)) {
            print "made: " k " (" a[2] ", mode " a[3] ", " a[4] ", " a[5] " bytes)"
            continue
          }
          if (before[k] == after[k]) continue
          split(before[k], b, "\t")
          how = ""
          for (i = 1; i <= n; ++i) if (a[i + 1] != b[i + 1]) {
            if (field[i] == "content") how = how ", content"
            else how = how ", " field[i] " " b[i + 1] " -> " a[i + 1]
          }
          print "changed: " k " (" substr(how, 3) ")"
        }
      }' "$picture" "$now" | LC_ALL=C sort)
    if [ -n "$changes" ]; then
      echo "$stage changed $what $folder:" >&2
      sed 's/^/  /' <<< "$changes" >&2
      exit 1
    fi
    ;;
  *) usage ;;
esac
