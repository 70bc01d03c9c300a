# Cross build for 32-bit ARM Linux, Debian's armhf, as Raspberry Pi OS runs on every Pi that
# cannot run 64-bit (g++-arm-linux-gnueabihf); the tests run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(target_triple arm-linux-gnueabihf)
set(qemu_command qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# GCC notes at every vector of 64-bit values that their passing changed in GCC 7.1; that
# matters only when linking with objects of an older GCC, which this build never does.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
