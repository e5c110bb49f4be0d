#!/usr/bin/env bash
# Installs what building, testing and running Ovantra needs on Debian 12.
# Uses apt-get, so it needs root (it asks sudo when run as a user); packages already present
# are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # OpenCV for the peer benchmarks (bench/peers), found through pkg-config.
  libopencv-dev
  libpng-dev zlib1g-dev
  qt6-base-dev libgl-dev
  xvfb xauth xdotool imagemagick
  # The Python module (pip through Debian's interpreter, offline), its tests and benchmarks.
  python3-dev python3-venv python3-pip python3-setuptools python3-numpy
  python3-pybind11 pybind11-dev python3-pytest mypy python3-dask python3-distributed
  python3-scipy python3-skimage python3-opencv python3-pil python3-pandas
  # MPFR, the oracle of the sine and cosine tests.
  libmpfr-dev
  # The ARM64 cross build and its emulation (scripts/test-cross.sh), from Debian's arm64
  # architecture, which is added below.
  g++-aarch64-linux-gnu qemu-user
  libc6:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libmpfr-dev:arm64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "install-deps: missing packages (${missing[*]}); run as root to install them" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "install-deps: adding the arm64 architecture for the cross build"
    "${as_root[@]}" dpkg --add-architecture arm64
  fi
  echo "install-deps: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
