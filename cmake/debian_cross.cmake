# What the cross toolchain files share: Debian's cross compilers for target_triple, its
# libraries and headers under /usr/TRIPLE, and qemu-user (qemu_command) to run the tests'
# programs, which finds the target's libraries there too. Set both before including this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(qemu_program ${qemu_command})
if(qemu_program)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu_program} -L /usr/${target_triple})
endif()
