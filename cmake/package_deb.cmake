# The Debian package, and a prefix install with the manual page.

render_rules(posix man RULES_MAN)
configure_file(doc/guessing_game.6.in guessing_game.6 @ONLY)
install_opens_new_directories(${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man6)
install(TARGETS guessing_game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/guessing_game.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install_opened_new_directories()

# The Debian package follows Debian's layout for games instead, with its pages compressed.
# Its files are a component of their own that only the package installs. It is made on the
# machine it is for: a cross build would name this machine's architecture and libraries.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(STATUS "A Debian package is for Linux: a build for ${CMAKE_SYSTEM_NAME} makes none")
    return()
elseif(CMAKE_CROSSCOMPILING)
    message(STATUS "A cross build makes no Debian package: make it natively, on "
                   "${CMAKE_SYSTEM_PROCESSOR}, with the release preset")
    return()
endif()
set(debian_name guessing-game)
# Without gzip the manual page and the changelog cannot be compressed as Debian wants them:
# the package line then stops with the reason that configure gave.
find_program(GZIP_COMMAND gzip)
if(NOT GZIP_COMMAND)
    set(CPACK_GUESSING_GAME_REFUSAL
        "No gzip: the Debian package cannot be made; install the Debian package gzip, "
        "then configure again")
    message(STATUS "${CPACK_GUESSING_GAME_REFUSAL}")
else()
    configure_file(doc/changelog.in changelog @ONLY)
    # -n keeps the file's name and time out of the compressed file.
    add_custom_command(OUTPUT guessing_game.6.gz changelog.gz
        COMMAND ${GZIP_COMMAND} -9nkf guessing_game.6 changelog
        DEPENDS ${PROJECT_BINARY_DIR}/guessing_game.6 ${PROJECT_BINARY_DIR}/changelog
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        COMMENT "Compressing the manual page and the changelog")
    add_custom_target(compressed_pages ALL DEPENDS guessing_game.6.gz changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/guessing_game.6.gz DESTINATION share/man/man6
            COMPONENT debian EXCLUDE_FROM_ALL)
    install(FILES doc/copyright ${PROJECT_BINARY_DIR}/changelog.gz
            DESTINATION share/doc/${debian_name} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(TARGETS guessing_game RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)

# The package is named for the architecture that dpkg gives, which the script asks again
# when it makes the package: without dpkg it refuses, rather than guess.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE debian_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT debian_architecture)
    message(STATUS "No dpkg: the Debian package cannot be made")
    set(debian_architecture unknown)
endif()
set(CPACK_PACKAGE_FILE_NAME ${debian_name}_${PROJECT_VERSION}_${debian_architecture})
set(GUESSING_GAME_DEB_NAME ${CPACK_PACKAGE_FILE_NAME}.deb)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/make_deb.cmake)
# What the script needs beside CPack's own settings.
set(CPACK_GUESSING_GAME_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_PACKAGE_NAME ${debian_name})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console game in which the computer finds your number")
# The script indents these lines and marks the empty one as Debian's format wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[You think of a whole number and give a bound N, at most 32767, that no prime
factor of your number exceeds. The game asks, for every prime up to N, whether
it divides your number, then about the powers of each prime you confirmed, and
prints the number rebuilt from your answers.

Its questions are in Russian written in Latin letters; the answers are 1 for
yes and 0 for no.]=])
include(CPack)
