#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds (default 60),
# starting from its seed corpus. Skipped, with a note, when clang++ is not installed.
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
targets=(draw_ellipse_fuzzer ovantra_api_fuzzer image_reader_fuzzer)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  seeds=$root/fuzz/corpus
  options=()
  [[ $target == ovantra_api_fuzzer ]] && seeds=$root/fuzz/api_corpus
  if [[ $target == image_reader_fuzzer ]]; then
    seeds=$root/fuzz/image_reader_corpus
    # Just above the largest image the reader may allocate (2^28 pixels).
    options=(-max_len=4096 -malloc_limit_mb=300)
  fi
  mkdir -p "$work/$target"
  echo "fuzz: $target for ${seconds}s"
  # A failing input is reported in the log (its arguments and its bytes in Base64). The seed is
  # fixed so that a CI run can be repeated; FUZZ_SEED=0 explores with a random one.
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
    -seed="${FUZZ_SEED:-1}" \
    -artifact_prefix="$work/$target-" "$work/$target" "$seeds" 2>"$work/$target.log" ||
    { tail -n 60 "$work/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
