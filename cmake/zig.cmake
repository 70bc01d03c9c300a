# What the zig toolchain files share: zig's clang, with LLVM's libc++ and the C library zig
# ships for zig_target (macOS's libSystem, or musl). Set zig_target before including this.
# zig is a builder's tool, pinned in cmake/zig/ and installed from npm with its hash checked.
file(READ ${CMAKE_CURRENT_LIST_DIR}/zig/package.json zig_pin)
string(JSON zig_package MEMBER "${zig_pin}" dependencies 0)
string(JSON zig_version GET "${zig_pin}" dependencies ${zig_package})
find_program(ZIG_COMMAND zig)
if(NOT ZIG_COMMAND)
    message(FATAL_ERROR "This build needs zig on PATH: the npm package ${zig_package} at "
                        "version ${zig_version}. From the source directory, "
                        "`npm ci --prefix cmake/zig` installs it, with its hash checked, in "
                        "cmake/zig/node_modules/${zig_package}/.")
endif()

set(CMAKE_C_COMPILER ${ZIG_COMMAND} cc -target ${zig_target})
set(CMAKE_CXX_COMPILER ${ZIG_COMMAND} c++ -target ${zig_target})
# zig's archiver is a command of zig's, which CMAKE_AR cannot name alone.
foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "${ZIG_COMMAND} ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "${ZIG_COMMAND} ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "${ZIG_COMMAND} ranlib <TARGET>")
endforeach()
