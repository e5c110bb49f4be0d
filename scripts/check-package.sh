#!/usr/bin/env bash
# Builds the library alone (no Qt, GoogleTest or Google Benchmark), installs it to a temporary
# prefix, static and then shared, and builds and runs examples/ against each install: once
# through find_package(Ovantra) and once through pkg-config. The shared library must carry a
# versioned SONAME and export nothing but namespace ovantra.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

check_install() {
  local kind=$1 shared=$2
  local build=$work/build-$kind prefix=$work/prefix-$kind
  echo "check-package: $kind library"
  cmake --no-warn-unused-cli -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS="$shared" \
    -DOVANTRA_WINDOW=OFF -DOVANTRA_BENCH=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$build" -j"$jobs" --target ovantra_library >/dev/null
  cmake --install "$build" >/dev/null

  # Installed headers declare namespaced names only: the API and its version, nothing internal.
  local headers
  headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
  [[ $headers == "./ovantra/ovantra.h ./ovantra/version.h " ]] ||
    { echo "unexpected headers: $headers" >&2; exit 1; }

  if [[ $shared == ON ]]; then
    local so
    so=$(find "$prefix" -name 'libovantra.so.*.*.*')
    local soname
    soname=$(objdump -p "$so" | awk '$1 == "SONAME" { print $2 }')
    [[ $soname =~ ^libovantra\.so\.[0-9]+\.[0-9]+$ ]] || { echo "SONAME: $soname" >&2; exit 1; }
    local foreign
    foreign=$(nm -D --defined-only "$so" | awk '{ $1 = ""; $2 = ""; print }' | c++filt |
      grep -Ev '^ +(ovantra::|typeinfo for ovantra::|typeinfo name for ovantra::|vtable for ovantra::)' || true)
    [[ -z $foreign ]] || { echo "exported beside the API:$foreign" >&2; exit 1; }
  fi

  cmake -S "$root/examples" -B "$work/example-$kind" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/example-$kind" >/dev/null
  "$work/example-$kind/clipped_ellipses" "$work/example-$kind.ppm"

  local pcdir
  pcdir=$(dirname "$(find "$prefix" -name ovantra.pc)")
  # shellcheck disable=SC2046  # pkg-config's output is a list of words
  c++ -std=c++17 -o "$work/pkg-config-$kind" "$root/examples/clipped_ellipses.cpp" \
    $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs ovantra)
  LD_LIBRARY_PATH=$(dirname "$pcdir") "$work/pkg-config-$kind" >/dev/null
}

check_install static OFF
check_install shared ON
echo "check-package: static and shared installs build and run the example"
