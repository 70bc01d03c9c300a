# Cross build for 32-bit ARM Linux, Debian's armhf, as Raspberry Pi OS runs on every Pi that
# cannot run 64-bit (g++-arm-linux-gnueabihf); the tests run the programs under qemu-user,
# which finds the target's libraries in the toolchain's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(target_triple arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_ARM_COMMAND qemu-arm)
if(QEMU_ARM_COMMAND)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_ARM_COMMAND} -L /usr/${target_triple})
endif()

# GCC notes at every vector of 64-bit values that their passing changed in GCC 7.1; that
# matters only when linking with objects of an older GCC, which this build never does.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
