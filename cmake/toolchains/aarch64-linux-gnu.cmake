# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, libraries from the
# arm64 architecture of the same system (dpkg --add-architecture arm64), and programs run
# under qemu-aarch64: scripts/test-cross.sh aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries of the target only; programs (cmake's own tools) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_SYSROOT_COMPILE "")
list(APPEND CMAKE_FIND_ROOT_PATH /)

# The C library of Debian's arm64 architecture (libc6:arm64, in /lib and /usr/lib/aarch64-linux-gnu),
# which the arm64 libraries above were built against: with the cross compiler's own copy in
# /usr/aarch64-linux-gnu, qemu 7.2 hangs at the exit of any program that started a thread.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)

# pkg-config reads the target's .pc files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
