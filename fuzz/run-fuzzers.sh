#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on seeds
# taken from the demo archive; fails on any finding.
#   fuzz/run-fuzzers.sh [seconds per target] [parallel jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${2:-1}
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
seed fuzz_fan_archive - "$demo"/*.DAT
seed fuzz_product_archive - "$demo"/*.PRD
seed fuzz_accessory_archive - "$demo"/*.ACS
seed fuzz_archive_list - "$demo"/ORV_INI.INI
seed fuzz_noise_archive - "$demo"/*.nse "$demo"/*.nsa
seed fuzz_belt_archive - "$demo"/cinghie.arc
seed fuzz_drawing_files 00 "$demo"/*.EMF
seed fuzz_drawing_files 01 "$demo"/*.SRT
seed fuzz_drawing_files 02 "$demo"/*.BMP
seed fuzz_emf_reader - "$demo"/*.EMF "$demo"/*.BMP
seed fuzz_program_files 02 "$demo"/subsets/*
seed fuzz_program_files 03 "$demo"/ORV_INI.INI

run() {
  local target=$1 name
  name=$(basename "$target")
  mkdir -p "$build/corpus/$name"
  if "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 "$build/corpus/$name" > "$build/$name.log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "$name: FINDING"; tail -n 40 "$build/$name.log"
    return 1
  fi
}
export -f run
export build seconds
ls $build/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c 'run {}'
