#!/usr/bin/env bash
# The library as its users take it, on a machine without libpng, Qt, pybind11, GoogleTest or
# Google Benchmark (each find_package of them disabled):
# - built alone with a plain `cmake --build`, installed static and then shared to a prefix other
#   than the configured one, and used by examples/ through find_package(Ovantra) and through
#   pkg-config; the shared library carries a versioned SONAME and exports nothing but namespace
#   ovantra;
# - used from a user's project through add_subdirectory() and through FetchContent, where the
#   default is the library alone.
# Warnings are errors here, as in CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

without_packages=(
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
)

check_install() {
  local kind=$1 shared=$2
  local build=$work/build-$kind prefix=$work/moved/prefix-$kind
  echo "check-package: $kind library, library-only configure, installed to another prefix"
  cmake --no-warn-unused-cli -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_SHARED_LIBS="$shared" \
    -DOVANTRA_CLI=OFF -DOVANTRA_WINDOW=OFF -DOVANTRA_BENCH=OFF -DBUILD_TESTING=OFF \
    "${without_packages[@]}" -DCMAKE_INSTALL_PREFIX="$work/configured-prefix" >/dev/null
  cmake --build "$build" >/dev/null
  cmake --install "$build" --prefix "$prefix" >/dev/null

  # Installed headers declare namespaced names only: the API and its version, nothing internal.
  local headers
  headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
  [[ $headers == "./ovantra/ovantra.h ./ovantra/version.h " ]] ||
    { echo "unexpected headers: $headers" >&2; exit 1; }
  ! grep -rq "$work/configured-prefix" "$prefix" ||
    { echo "the install names its configured prefix" >&2; exit 1; }

  if [[ $shared == ON ]]; then
    local so
    so=$(find "$prefix" -name 'libovantra.so.*.*.*')
    local soname
    soname=$(objdump -p "$so" | awk '$1 == "SONAME" { print $2 }')
    [[ $soname =~ ^libovantra\.so\.[0-9]+\.[0-9]+$ ]] || { echo "SONAME: $soname" >&2; exit 1; }
    local foreign
    foreign=$(nm -D --defined-only "$so" | awk '{ $1 = ""; $2 = ""; print }' | c++filt |
      grep -Ev '^ +(ovantra::|void ovantra::|typeinfo for ovantra::|typeinfo name for ovantra::|vtable for ovantra::)' || true)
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
  LD_LIBRARY_PATH=$(dirname "$pcdir") "$work/pkg-config-$kind" "$work/pkg-config-$kind.ppm"
  cmp "$work/example-$kind.ppm" "$work/pkg-config-$kind.ppm"
}

# A user's project that takes Ovantra in with the given lines and builds examples/ against it.
check_subproject() {
  local kind=$1 take_in=$2
  local project=$work/user-$kind
  echo "check-package: a user's project through $kind"
  mkdir -p "$project"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(UserProject LANGUAGES CXX)
$take_in
foreach(target ovantra-render ovantra ovantra_library_tests ovantra_bench ovantra_image_io)
  if(TARGET \${target})
    message(FATAL_ERROR "\${target} is built by default in a subproject")
  endif()
endforeach()
add_executable(clipped_ellipses "$root/examples/clipped_ellipses.cpp")
target_link_libraries(clipped_ellipses PRIVATE Ovantra::ovantra)
CMAKE
  cmake --no-warn-unused-cli -S "$project" -B "$project/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${without_packages[@]}" >/dev/null
  cmake --build "$project/build" >/dev/null
  "$project/build/clipped_ellipses" "$work/user-$kind.ppm" >/dev/null
  cmp "$work/example-static.ppm" "$work/user-$kind.ppm"
}

check_install static OFF
check_install shared ON

check_subproject add_subdirectory "add_subdirectory(\"$root\" ovantra)"

# FetchContent takes a commit, as a user's would: the sources as they stand are committed to a
# scratch clone first, so that uncommitted work is checked too.
snapshot=$work/snapshot
git -C "$root" ls-files -z --cached --others --exclude-standard |
  (cd "$root" && xargs -0 cp --parents -t "$(mkdir -p "$snapshot" && echo "$snapshot")" 2>/dev/null || true)
git -C "$snapshot" init -q -b snapshot
git -C "$snapshot" add -A
git -C "$snapshot" -c user.name=check -c user.email=check@localhost commit -qm snapshot
check_subproject FetchContent "include(FetchContent)
FetchContent_Declare(ovantra GIT_REPOSITORY \"$snapshot\" GIT_TAG snapshot)
FetchContent_MakeAvailable(ovantra)"

echo "check-package: installs (static, shared, moved), add_subdirectory and FetchContent all" \
  "build and run the example"
