# Warnings, hardening and sanitizers, each flag given only where this compiler and linker
# take it, so that one set of sources builds with GCC, Clang and MSVC, on x86-64 and arm64, and
# with linkers that lack GNU ld's options.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

add_library(project_warnings INTERFACE)
if(MSVC)
    target_compile_options(project_warnings INTERFACE /W4 /permissive-)
else()
    target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic)
endif()

# Paths of this checkout stay out of the binaries, so that two checkouts of one commit build
# the same bytes.
check_cxx_compiler_flag(-ffile-prefix-map=a=b compiler_maps_file_prefixes)
if(compiler_maps_file_prefixes)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()

option(GUESSING_GAME_HARDENING
       "Build as Debian builds its programs: stack protection, fortified calls, control-flow protection, PIE and the standard library's assertions"
       OFF)
if(GUESSING_GAME_HARDENING AND NOT MSVC)
    # Position-independent code, and programs linked as PIE where the toolchain can.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    # Control-flow protection is each architecture's own: -fcf-protection x86's,
    # -mbranch-protection arm64's; other targets have none to take.
    set(hardening_flags -fstack-protector-strong -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
        list(APPEND hardening_flags -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
        list(APPEND hardening_flags -mbranch-protection=standard)
    endif()
    set(taken_flags)
    set(left_out_flags)
    # Clang only warns of a flag that is not for its target, and the build treats warnings as
    # errors: so does the check.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    foreach(flag IN LISTS hardening_flags)
        string(MAKE_C_IDENTIFIER "compiler_takes${flag}" taken)
        check_cxx_compiler_flag(${flag} ${taken})
        if(${taken})
            list(APPEND taken_flags ${flag})
        else()
            list(APPEND left_out_flags ${flag})
        endif()
    endforeach()
    unset(CMAKE_REQUIRED_FLAGS)
    add_compile_options(${taken_flags})
    # Fortified calls need the optimiser. The assertions are the C++ library's own bounds
    # checks: libstdc++'s, or libc++'s.
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    include(CheckCXXSymbolExists)
    check_cxx_symbol_exists(_LIBCPP_VERSION ciso646 library_is_libcxx)
    # libc++ 18 and later name its checks by hardening mode, and warn of the older switch. A
    # compiler may set a mode of its own (zig's sets none), so it is undefined first: as
    # options, the two keep their order on the command line.
    check_cxx_symbol_exists(_LIBCPP_HARDENING_MODE_EXTENSIVE ciso646 libcxx_has_hardening_modes)
    if(libcxx_has_hardening_modes)
        set(library_assertions _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE)
        add_compile_options(-U_LIBCPP_HARDENING_MODE)
    elseif(library_is_libcxx)
        set(library_assertions _LIBCPP_ENABLE_ASSERTIONS=1)
    else()
        set(library_assertions _GLIBCXX_ASSERTIONS)
    endif()
    add_compile_options(-D${library_assertions})
    list(JOIN taken_flags " " taken_text)
    list(JOIN left_out_flags " " left_out_text)
    message(STATUS "Hardening with ${taken_text} -D${library_assertions}")
    if(left_out_flags)
        message(STATUS "Hardening flags left out, as this compiler does not take them: "
                       "${left_out_text}")
    endif()
endif()

# The flags the game is linked with, in one place.
function(link_program_flags target)
    if(WIN32)
        # A link time in the executable's header would make every build differ.
        check_linker_flag(CXX -Wl,--no-insert-timestamp linker_omits_timestamp)
        if(linker_omits_timestamp)
            target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
        endif()
    elseif(GUESSING_GAME_HARDENING)
        # Relocations resolved at start and then made read-only, as Debian hardens programs.
        check_linker_flag(CXX -Wl,-z,relro,-z,now linker_makes_relocations_read_only)
        if(linker_makes_relocations_read_only)
            target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
        endif()
    endif()
endfunction()

option(GUESSING_GAME_FUZZER
       "Build the libFuzzer targets of the dialogue, the pause's key grammar and the command line, and run them side by side for a minute (clang)"
       OFF)
if(GUESSING_GAME_FUZZER)
    # The game's code is instrumented for the fuzzer's coverage; the fuzzer links it.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

option(GUESSING_GAME_SANITIZERS
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer (GCC or Clang)" OFF)
if(GUESSING_GAME_SANITIZERS)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
