# game_texts_header(OUTPUT): writes the header through which the C++ tests and the fuzzers
# read tests/game_texts.json, the tests' own statement of the game's texts and limits. Each
# text becomes a std::string_view and each limit an int, of the same name, in
# namespace game_texts; the header is made again whenever the file changes.
function(game_texts_header output)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/game_texts.json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} json)
    set(header "// Made by the build from tests/game_texts.json: change that file, not this one.\n")
    string(APPEND header "#pragma once\n\n#include <string_view>\n\nnamespace game_texts\n{\n\n")
    foreach(group IN ITEMS texts key_limits)
        string(JSON count LENGTH "${json}" ${group})
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON name MEMBER "${json}" ${group} ${index})
            if(name MATCHES "^_")
                continue()
            endif()
            string(JSON value GET "${json}" ${group} ${name})
            if(group STREQUAL "texts")
                string(APPEND header "inline constexpr std::string_view ${name} = "
                                     "R\"game_text(${value})game_text\";\n")
            else()
                string(APPEND header "inline constexpr int ${name} = ${value};\n")
            endif()
        endforeach()
    endforeach()
    string(APPEND header "\n} // namespace game_texts\n")
    # Written as it is, with no substitution of the texts' @ or $; the header is touched only
    # when it changes, so that the tests are not built again for nothing.
    file(WRITE ${output}.new "${header}")
    file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.new)
endfunction()
