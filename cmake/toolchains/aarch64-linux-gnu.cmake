# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) and the
# arm64 libraries installed through multiarch (dpkg --add-architecture arm64; libfoo-dev:arm64).
# Test programs run under user-mode emulation (qemu-user). scripts/test-arm64 installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(KK_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${KK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KK_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KK_CROSS_TRIPLE})

# Multiarch puts the target's libraries, and the CMake and pkg-config files of its packages, in
# /usr/lib/aarch64-linux-gnu, which CMake searches for this library architecture; the host's own
# (x86_64-linux-gnu) folders are not searched. Programs (rsvg-convert) are the host's.
set(PKG_CONFIG_EXECUTABLE ${KK_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config of the target")

# Test discovery and ctest run the target's programs through the emulator. Its root is "/": the
# loader and libc must come from one package, and the arm64 libc that multiarch installed beside
# the libraries is the one they were built for (the cross compiler's own copy under
# /usr/aarch64-linux-gnu is a different build, and its loader with that libc hangs at the first
# thread).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
