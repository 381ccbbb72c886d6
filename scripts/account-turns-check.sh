#!/usr/bin/env bash
# The saves' turns of a user's runs lie in his account: soffil in his
# runtime folder /run/user/<uid> and .soffil in the home his account entry
# names. The tests take theirs in folders of their own. This takes a picture
# of those two folders of the user who runs it (whether or not they are
# there) before the tests, and after each stage tells whether they are as
# they were, naming what was made, removed or changed there
# (scripts/program-folder-check.sh).
#   scripts/account-turns-check.sh take <picture prefix>
#   scripts/account-turns-check.sh compare <picture prefix> [stage]
set -euo pipefail

usage() {
  echo "usage: $0 take|compare <picture prefix> [stage]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
action=$1 prefix=$2 stage=${3:-the tests}
check=$(dirname "$0")/program-folder-check.sh
uid=$(id -u)
home=$(getent passwd "$uid" | cut -d: -f6) || home=
places=("/run/user/$uid/soffil")
[ -z "$home" ] || places+=("${home%/}/.soffil")

status=0
for i in "${!places[@]}"; do
  case $action in
    take) "$check" take-any "${places[$i]}" "$prefix.$i" ;;
    compare) "$check" compare "${places[$i]}" "$prefix.$i" "$stage" "the account's turn folder" || status=1 ;;
    *) usage ;;
  esac
done
exit $status
