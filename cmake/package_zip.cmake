# The Windows zip holds the program, how to play it, and the notices of what it carries:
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
render_rules(windows text RULES_TEXT)
string(REPLACE "\n" "\r\n" RULES_TEXT "${RULES_TEXT}")
string(REPLACE "\n" "\r\n" RULES_TEXT_SECTIONS "${RULES_TEXT_SECTIONS}")
configure_file(doc/how_to_play.txt.in how_to_play.txt @ONLY NEWLINE_STYLE CRLF)
install_opens_new_directories(.)
install(TARGETS guessing_game RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/how_to_play.txt ${PROJECT_BINARY_DIR}/notices.txt
        DESTINATION .)
install_opened_new_directories()

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/make_zip.cmake)
set(CPACK_GUESSING_GAME_ZIP_WRITER ${PROJECT_SOURCE_DIR}/cmake/write_zip.py)
include(CPack)
