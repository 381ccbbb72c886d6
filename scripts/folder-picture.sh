# The picture of a folder and what differs between two pictures, for
# program-folder-check.sh and account-turns-check.sh (sourced by both).
#
# One line per entry, sorted by name: name, then tab-separated fields in the
# order of the names in `fields`. An entry is known by its name under the
# folder ("." the folder itself). Names are quoted as bash quotes them, so a
# tab or a new line in a name stays on its line.
fields=(kind mode owner size modified status-changed inode link-target content)
# More options for the finds that take a picture (account-turns-check.sh
# lets entries go while it looks: -ignore_readdir_race).
picture_find_options=()

# picture_of <folder or any other entry>
picture_of() {
  local name kind mode owner size mtime ctime inode target content line
  # Every regular file's hash in one run (NUL-ended lines keep names as they are).
  local -A hashes=()
  while IFS= read -r -d '' line; do
    hashes["${line#*  }"]=${line%%  *}
  done < <(find "$1" "${picture_find_options[@]}" -type f -print0 | xargs -0 -r sha256sum -z 2> /dev/null)
  find "$1" "${picture_find_options[@]}" -printf '%P\0%y\0%m\0%u:%g\0%s\0%TY-%Tm-%Td %TT\0%CY-%Cm-%Cd %CT\0%i\0%l\0' |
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

# picture_changes <picture before> <picture now> [field...]: each entry made,
# removed or changed (and how), one a line, sorted; the fields named are not
# looked at.
picture_changes() {
  local before=$1 now=$2
  shift 2
  LC_ALL=C awk -F '\t' -v names="${fields[*]}" -v ignored=" $* " '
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
        for (i = 1; i <= n; ++i) if (a[i + 1] != b[i + 1] && index(ignored, " " field[i] " ") == 0) {
          if (field[i] == "content") how = how ", content"
          else how = how ", " field[i] " " b[i + 1] " -> " a[i + 1]
        }
        if (how != "") print "changed: " k " (" substr(how, 3) ")"
      }
    }' "$before" "$now" | LC_ALL=C sort
}
