# Cross build for 64-bit ARM Linux with Debian's cross toolchain (g++-aarch64-linux-gnu); the
# tests run the programs under qemu-user, which finds the target's libraries in the
# toolchain's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(target_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_AARCH64_COMMAND qemu-aarch64)
if(QEMU_AARCH64_COMMAND)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64_COMMAND} -L /usr/${target_triple})
endif()
