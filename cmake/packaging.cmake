# Installing and packaging: a prefix install (cmake --install) lays out bin/ and the manual
# page; the package target makes the Debian package, or on Windows the zip.

include(GNUInstallDirs)

# The day of this version's release: the packages' times when the sources are not a git
# checkout whose last commit could give them.
set(GUESSING_GAME_RELEASE_EPOCH 1797897600) # 2026-12-22 00:00:00 UTC

# Directories made by an install do not depend on the caller's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_VENDOR "The guessing_game developers")
set(CPACK_PACKAGE_CONTACT "The guessing_game developers <guessing-game@developers.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
configure_file(cmake/package_times.cmake.in package_times.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_times.cmake)

if(WIN32)
    # A Windows zip holds the program, how to play it, and the notices of what it carries:
    # the exe is linked statically, so the mingw-w64 runtime and winpthreads are inside it,
    # and their licences ask for their notices to go with every copy.
    # Windows line ends: configure_file gives them to the lines of the template alone.
    file(READ LICENSE project_license)
    string(REPLACE "\n" "\r\n" project_license "${project_license}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
    if(MSVC)
        # MSVC's static runtime asks for no notice: the game's licence is the whole of it.
        file(WRITE ${PROJECT_BINARY_DIR}/notices.txt "${project_license}")
    else()
        # Debian's mingw-w64 keeps its copyright file here; another toolchain (MSYS2's, say)
        # is told where its own is.
        set(GUESSING_GAME_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-x86-64-dev/copyright
            CACHE FILEPATH
            "The copyright and licences of the mingw-w64 runtime that the exe is linked with")
        if(NOT EXISTS ${GUESSING_GAME_MINGW_COPYRIGHT})
            message(FATAL_ERROR "No copyright file of the mingw-w64 runtime at "
                                "${GUESSING_GAME_MINGW_COPYRIGHT}: install the Debian package "
                                "mingw-w64-x86-64-dev, or set GUESSING_GAME_MINGW_COPYRIGHT to "
                                "where your mingw-w64 keeps its licences.")
        endif()
        file(READ ${GUESSING_GAME_MINGW_COPYRIGHT} mingw_copyright)
        string(REPLACE "\n" "\r\n" mingw_copyright "${mingw_copyright}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     ${GUESSING_GAME_MINGW_COPYRIGHT})
        configure_file(doc/notices.txt.in notices.txt @ONLY NEWLINE_STYLE CRLF)
    endif()
    configure_file(doc/how_to_play.txt how_to_play.txt @ONLY NEWLINE_STYLE CRLF)
    install(TARGETS guessing_game RUNTIME DESTINATION .)
    install(FILES ${PROJECT_BINARY_DIR}/how_to_play.txt ${PROJECT_BINARY_DIR}/notices.txt
            DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
    include(CPack)
    return()
endif()

configure_file(doc/guessing_game.6.in guessing_game.6 @ONLY)
install(TARGETS guessing_game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/guessing_game.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package follows Debian's layout for games instead, with its pages compressed.
# Its files are a component of their own that only the package installs. It is made on the
# machine it is for: a cross build would name this machine's architecture and libraries.
if(CMAKE_CROSSCOMPILING)
    message(STATUS "A cross build makes no Debian package: make it natively, on "
                   "${CMAKE_SYSTEM_PROCESSOR}, with the release preset")
    return()
endif()
find_program(GZIP_COMMAND gzip)
if(NOT GZIP_COMMAND)
    message(STATUS "No gzip: the Debian package cannot be made")
    return()
endif()
set(debian_name guessing-game)
configure_file(doc/changelog.in changelog @ONLY)
# -n keeps the file's name and time out of the compressed file.
add_custom_command(OUTPUT guessing_game.6.gz changelog.gz
    COMMAND ${GZIP_COMMAND} -9nkf guessing_game.6 changelog
    DEPENDS ${PROJECT_BINARY_DIR}/guessing_game.6 ${PROJECT_BINARY_DIR}/changelog
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(compressed_pages ALL DEPENDS guessing_game.6.gz changelog.gz)
install(TARGETS guessing_game RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/guessing_game.6.gz DESTINATION share/man/man6
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES doc/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION share/doc/${debian_name} COMPONENT debian EXCLUDE_FROM_ALL)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE debian_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT debian_architecture)
    set(debian_architecture amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME ${debian_name})
set(CPACK_DEBIAN_FILE_NAME ${debian_name}_${PROJECT_VERSION}_${debian_architecture}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_architecture})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console game in which the computer finds your number")
# cpack indents these lines and marks the empty one as Debian's format wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[You think of a whole number and give a bound N, at most 32767, that no prime
factor of your number exceeds. The game asks, for every prime up to N, whether
it divides your number, then about the powers of each prime you confirmed, and
prints the number rebuilt from your answers.

Its questions are in Russian written in Latin letters; the answers are 1 for
yes and 0 for no.]=])
include(CPack)
