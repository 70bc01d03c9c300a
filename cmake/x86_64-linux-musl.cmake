# x86-64 Linux with musl, the C library of Alpine, and LLVM's libc++, built with zig. The
# programs run here, so this is no cross build. They are linked to Debian's musl loader (the
# package musl), as Alpine links its programs, so that the terminal tests can preload their
# library into the game.
set(zig_target x86_64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(musl_loader /lib/ld-musl-x86_64.so.1)
if(NOT EXISTS ${musl_loader})
    message(FATAL_ERROR "This build links its programs to musl's loader, ${musl_loader}, and "
                        "none is here: install the Debian package musl.")
endif()
# zig links musl statically unless it is told the loader, and then only at the link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-dynamic-linker ${musl_loader}")
