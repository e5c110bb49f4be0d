#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds (default 60) on one
# core, starting from its seed corpus, and prints how many inputs a second each one ran. Every
# target runs even when one before it failed; the script fails if any did. Skipped, with a note,
# when clang++ is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzz targets not run"
  exit 0
fi
build=$root/build/fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOVANTRA_FUZZ=ON \
  -DOVANTRA_WINDOW=OFF -DOVANTRA_BENCH=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
# target:seed folder
targets=(
  draw_ellipse_fuzzer:corpus
  ovantra_api_fuzzer:api_corpus
  ovantra_pixel_types_fuzzer:pixel_types_corpus
  image_reader_fuzzer:image_reader_corpus
  list_reader_fuzzer:list_corpus
  image_round_trip_fuzzer:round_trip_corpus
  soft_extended_fuzzer:soft_extended_corpus
)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]%%:*}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for entry in "${targets[@]}"; do
  target=${entry%%:*}
  seeds=$root/fuzz/${entry#*:}
  options=()
  if [[ $target == image_reader_fuzzer ]]; then
    # Just above the largest image the reader may allocate (2^28 pixels).
    options=(-max_len=4096 -malloc_limit_mb=300)
  elif [[ $target == soft_extended_fuzzer ]]; then
    # A rounding decided by one bit far below the kept ones takes no branch of its own; the
    # distances of the comparisons lead the fuzzer to those halfway cases.
    options=(-use_value_profile=1)
  fi
  mkdir -p "$work/$target"
  # A failing input is reported in the log (its arguments and its bytes in Base64). The seed is
  # fixed so that a CI run can be repeated; FUZZ_SEED=0 explores with a random one.
  if "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
    -seed="${FUZZ_SEED:-1}" -artifact_prefix="$work/$target-" "$work/$target" "$seeds" \
    2>"$work/$target.log"; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
  fi
  # libFuzzer's final statistics; a run that failed ends without them.
  final() {
    local value
    value=$(sed -n "s/^stat::$1: *//p" "$work/$target.log")
    echo "${value:--}"
  }
  printf 'fuzz: %-24s %-6s %6s inputs/s (%s inputs in %ss, peak RSS %s MB)\n' "$target" \
    "$status" "$(final average_exec_per_sec)" "$(final number_of_executed_units)" "$seconds" \
    "$(final peak_rss_mb)"
  if [[ $status == FAILED ]]; then tail -n 60 "$work/$target.log"; fi
done
if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
