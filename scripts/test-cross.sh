#!/usr/bin/env bash
# Cross-builds the core, the library, ovantra-render and their tests for another processor and
# runs them there under user-mode emulation, then checks that the emulated ovantra-render draws
# presses 1 ... 1000 with the same pixels as the native one: both print the presses' digest.
#
#   scripts/test-cross.sh aarch64
#
# Uses the cross-aarch64 preset (g++-aarch64-linux-gnu, qemu-aarch64, Debian's arm64 libraries;
# scripts/install-deps.sh installs them) and the native default preset for the reference.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-}
if [[ $arch != aarch64 ]]; then
  echo "usage: scripts/test-cross.sh aarch64" >&2
  exit 2
fi
jobs=$(nproc)
presses=1000

scripts/install-deps.sh

echo "test-cross: native reference"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs" --target ovantra-render
native=$(build/default/demo/commands/ovantra-render presses "$presses" --out /dev/null --digest)

echo "test-cross: $arch build"
cmake --preset "cross-$arch" >/dev/null
cmake --build --preset "cross-$arch" -j"$jobs"
# The slow sweeps take minutes natively and would take an hour emulated; the differential,
# corpus and golden tests all run.
ctest --preset "cross-$arch" -j"$jobs" -LE slow --timeout 900

emulated=$(qemu-aarch64 -L / \
  "build/cross-$arch/demo/commands/ovantra-render" presses "$presses" --out /dev/null --digest)
echo "test-cross: presses 1 ... $presses, x86-64: $native"
echo "test-cross: presses 1 ... $presses, $arch:  $emulated"
if [[ $native != "$emulated" ]]; then
  echo "test-cross: $arch draws other pixels than x86-64" >&2
  exit 1
fi
echo "test-cross: $arch draws the same pixels"
