#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays the inputs that once found a
# fault (fuzz/regressions/<target>/), then runs each target for a bounded time
# on seeds taken from the demo archive and fuzz/seeds/; fails on any finding.
#   fuzz/run-fuzzers.sh [seconds per target] [parallel jobs] [target name filter]
# A finding's input lands in build-fuzz/artifacts/<target>/; keep it as a
# regression case under fuzz/regressions/<target>/ once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${2:-1}
filter=${3:-}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOFFIL_FUZZ=ON >/dev/null
cmake --build $build --target fuzzers demo_archive -j "$(nproc)" >/dev/null
demo=$build/bin/Orvesta_it

# seed <target> <prefix byte or -> <files...>: the target's corpus folder,
# filled with the files (behind the prefix byte when the target takes one).
seed() {
  local dir=$build/corpus/$1 prefix=$2; shift 2
  mkdir -p "$dir"
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    if [ "$prefix" = - ]; then
      cp "$f" "$dir/"
    else
      { printf "\\x$prefix"; cat "$f"; } > "$dir/$prefix-$(basename "$f")"
    fi
  done
}

# renamed <target> <record length> <name length> <files...>: copies of the
# archives with records 2, 3, ... renamed "FZ 1", "FZ 2", ..., the fans the
# target asks for, so its lookups find them.
renamed() {
  local dir=$build/corpus/$1 length=$2 width=$3; shift 3
  mkdir -p "$dir"
  local f out k records
  for f in "$@"; do
    [ -f "$f" ] || continue
    out=$dir/fz-$(basename "$f")
    head -c 65536 "$f" > "$out"
    records=$(( $(stat -c %s "$out") / length ))
    for ((k = 2; k <= records; k++)); do
      printf "%-${width}s" "FZ $((k - 1))" | dd of="$out" bs=1 seek=$(((k - 1) * length)) conv=notrunc status=none
    done
  done
}

# series <flag byte> <dat> <noise> <noise record length>: a selection input,
# the flag, a fan archive's first three records and three noise records.
series() {
  local dir=$build/corpus/fuzz_selection
  mkdir -p "$dir"
  [ -f "$2" ] && [ -f "$3" ] || return 0
  { printf "\\x$1"; head -c $((3 * 4942)) "$2"; head -c $((3 * $4)) "$3"; } > "$dir/$1-$(basename "$3")"
}

seed fuzz_fan_archive - "$demo"/*.DAT
renamed fuzz_fan_archive 4942 18 "$demo"/*.DAT
seed fuzz_product_archive - "$demo"/*.PRD
seed fuzz_accessory_archive - "$demo"/*.ACS
renamed fuzz_accessory_archive 1067 15 "$demo"/*_ENU.ACS
seed fuzz_archive_list - "$demo"/ORV_INI.INI
seed fuzz_noise_archive - "$demo"/*.nse "$demo"/*.nsa
seed fuzz_belt_archive - "$demo"/cinghie.arc
seed fuzz_drawing_files 00 "$demo"/*.EMF
seed fuzz_drawing_files 01 "$demo"/*.SRT
seed fuzz_drawing_files 02 "$demo"/*.BMP
seed fuzz_emf_reader - "$demo"/*.EMF "$demo"/*.BMP
seed fuzz_program_files 02 "$demo"/subsets/*
seed fuzz_program_files 03 "$demo"/ORV_INI.INI
for f in "$demo"/*.nse; do series 00 "${f%.nse}.DAT" "$f" 12041; series 2e "${f%.nse}.DAT" "$f" 12041; done
for f in "$demo"/*.nsa; do series 01 "${f%.nsa}.DAT" "$f" 6489; series 27 "${f%.nsa}.DAT" "$f" 6489; done
# texto <kind> <range> <version> <file>: a description (kind 0 range, 1
# series) or certification text (2) in English behind the names it belongs to.
texto() {
  local dir=$build/corpus/fuzz_catalogue_texts
  mkdir -p "$dir"
  [ -f "$4" ] || return 0
  { printf "\\x$1\\x00\\x00\\x00\\x02\\x00\\x00\\x00"
    printf "\\x00\\x00\\x00\\x$(printf %02x ${#2})%s" "$2"
    printf "\\x00\\x00\\x00\\x$(printf %02x ${#3})%s" "$3"
    cat "$4"; } > "$dir/$1-$(basename "$4")"
}
for f in "$demo"/*_C_ENU.txt; do r=$(basename "$f" _C_ENU.txt); texto 02 "$r" S "$f"; done
for f in "$demo"/*_ENU.txt; do
  b=$(basename "$f" _ENU.txt)
  case $b in *_C) ;; *-*) texto 01 "${b%%-*}" "${b#*-}" "$f" ;; *) texto 00 "$b" S "$f" ;; esac
done
seed fuzz_info_page - "$demo"/Info/*.html
# chart <flag byte> <dat>: the first fan record of a series' archive behind a flag.
chart() {
  local dir=$build/corpus/fuzz_chart_engine
  mkdir -p "$dir"
  [ -f "$2" ] || return 0
  { printf "\\x$1"; head -c 9884 "$2" | tail -c 4942; printf "\\x00\\x00\\x01\\xf4\\x00"; } > "$dir/$1-$(basename "$2")"
}
for f in "$demo"/*.DAT; do chart 03 "$f"; chart 08 "$f"; done
for d in fuzz/seeds/*/; do seed "$(basename "$d")" - "$d"*; done

# No allocation stacks in the long runs (a fifth of the time goes to them);
# replaying a finding's input gives the full report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}

run() {
  local target=$1 name shm status=0
  name=$(basename "$target")
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  # The target's archive folder and temporary metafiles, in memory, removed
  # when the run ends.
  shm=$(mktemp -d "${FUZZ_SHM:-/dev/shm}/soffil-fuzz-$name.XXXXXX")
  trap 'rm -rf "$shm"' RETURN
  local regressions=(fuzz/regressions/"$name"/*)
  if [ -e "${regressions[0]}" ] &&
     ! SOFFIL_FUZZ_DIR=$shm TMPDIR=$shm "$target" "${regressions[@]}" > "$build/$name.regressions.log" 2>&1; then
    echo "$name: REGRESSION"; tail -n 40 "$build/$name.regressions.log"
    return 1
  fi
  SOFFIL_FUZZ_DIR=$shm TMPDIR=$shm "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$name/" -print_final_stats=1 "$build/corpus/$name" \
    > "$build/$name.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    echo "$name: FINDING (input in $build/artifacts/$name/)"; tail -n 40 "$build/$name.log"
    return 1
  fi
  local runs speed cov
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$')
  speed=$(grep -m1 -o 'stat::average_exec_per_sec: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build/$name.log" | tail -n1)
  echo "$name: $runs runs ($speed/s), $cov, no finding"
}
export -f run
export build seconds
ls $build/fuzz/fuzz_* | grep -- "${filter}" | xargs -P "$jobs" -I{} bash -c 'run {}'
