#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short time on seeds
# taken from the demo archive: fuzz/run-fuzzers.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOFFIL_FUZZ=ON >/dev/null
cmake --build $build --target fuzzers demo_archive -j "$(nproc)"
demo=$build/bin/Orvesta_it
seed() {  # seed <target> <glob...>
  local dir=$build/corpus/$1; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/" || true; done
  echo "$dir"
}
declare -A seeds=(
  [fuzz_fan_archive]="$demo/*.DAT"
  [fuzz_product_archive]="$demo/*.PRD"
  [fuzz_accessory_archive]="$demo/*.ACS"
  [fuzz_archive_list]="$demo/ORV_INI.INI"
  [fuzz_belt_archive]="$demo/cinghie.arc"
  [fuzz_noise_archive]="$demo/*.nse $demo/*.nsa"
  [fuzz_emf_reader]="$demo/*.EMF $demo/*.BMP"
)
status=0
for target in $build/fuzz/fuzz_*; do
  name=$(basename "$target")
  # shellcheck disable=SC2086
  corpus=$(seed "$name" ${seeds[$name]:-})
  echo "== $name"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=0 "$corpus" 2>$build/$name.log; then
    tail -n 40 $build/$name.log
    status=1
  fi
done
exit $status
