# Cross build for 64-bit ARM Linux with Debian's cross toolchain (g++-aarch64-linux-gnu); the
# tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(target_triple aarch64-linux-gnu)
set(qemu_command qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
