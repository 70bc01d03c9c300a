# The rules of the game are written once, in doc/rules.txt (its head says how), and made here
# into the manual page's troff or the plain text of how_to_play.txt, for one platform.
#
# render_rules(PLATFORM FORMAT VARIABLE): PLATFORM is posix or windows, FORMAT man or text.
# VARIABLE is set to the rules up to their first section of its own ("=== Title", whose title
# the manual page writes in capitals), and VARIABLE_SECTIONS to those sections.

function(render_rules platform format variable)
    set(source ${PROJECT_SOURCE_DIR}/doc/rules.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} rules)
    # CMake's lists split at semicolons and pair brackets: both are hidden while the rules are
    # a list of lines, as control characters that no text a page or a file shows can hold.
    _rules_hidden_characters()
    string(REPLACE ";" "${semicolon}" rules "${rules}")
    string(REPLACE "[" "${open}" rules "${rules}")
    string(REPLACE "]" "${close}" rules "${rules}")
    string(REPLACE "\n" ";" lines "${rules}")
    # An empty line closes the paragraph before it; one more at the end closes the last.
    list(APPEND lines "")

    set(body "")
    set(sections "")
    # Where the text goes: body, until the first section of its own.
    set(part body)
    set(paragraph "")
    set(after_heading TRUE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^#( |$)")
            continue()
        endif()
        if(line STREQUAL "" OR line MATCHES "^==")
            if(NOT paragraph STREQUAL "")
                _rules_paragraph("${paragraph}" ${platform} ${format} ${after_heading} text)
                if(NOT text STREQUAL "")
                    set(after_heading FALSE)
                    string(APPEND ${part} "${text}")
                endif()
                set(paragraph "")
            endif()
            if(line MATCHES "^=== (.*)$")
                set(part sections)
                if(format STREQUAL "man")
                    string(TOUPPER "${CMAKE_MATCH_1}" title)
                    string(APPEND sections ".SH ${title}\n")
                else()
                    string(APPEND sections "\n${CMAKE_MATCH_1}\n")
                endif()
                set(after_heading TRUE)
            elseif(line MATCHES "^== (.*)$")
                if(format STREQUAL "man")
                    string(APPEND ${part} ".SS \"${CMAKE_MATCH_1}\"\n")
                else()
                    string(APPEND ${part} "\n${CMAKE_MATCH_1}\n")
                endif()
                set(after_heading TRUE)
            endif()
        else()
            string(APPEND paragraph "${line}\n")
        endif()
    endforeach()

    foreach(part body sections)
        string(REPLACE "${semicolon}" ";" ${part} "${${part}}")
        string(REPLACE "${open}" "[" ${part} "${${part}}")
        string(REPLACE "${close}" "]" ${part} "${${part}}")
    endforeach()
    set(${variable} "${body}" PARENT_SCOPE)
    set(${variable}_SECTIONS "${sections}" PARENT_SCOPE)
endfunction()

# The stand-ins for ; [ and ], set in the caller's scope: the control characters 01 to 03.
macro(_rules_hidden_characters)
    string(ASCII 1 semicolon)
    string(ASCII 2 open)
    string(ASCII 3 close)
endmacro()

# One paragraph of the rules as the format writes it, or nothing when it is for the other
# platform.
function(_rules_paragraph paragraph platform format after_heading result)
    set(${result} "" PARENT_SCOPE)
    _rules_hidden_characters()
    if(paragraph MATCHES "^${open}(posix|windows)${close} ")
        if(NOT CMAKE_MATCH_1 STREQUAL platform)
            return()
        endif()
        string(REGEX REPLACE "^${open}[a-z]+${close} " "" paragraph "${paragraph}")
    endif()
    if(format STREQUAL "text")
        string(REGEX REPLACE "`([^`]*)`" "\"\\1\"" paragraph "${paragraph}")
        set(${result} "\n${paragraph}" PARENT_SCOPE)
        return()
    endif()
    # troff: a backslash is \e, and a line may not start with a control character. Typed text
    # is bold, its hyphens minus signs.
    string(REPLACE "\\" "\\e" paragraph "${paragraph}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" paragraph "${paragraph}")
    while(paragraph MATCHES "`([^`]*)`")
        string(REPLACE "-" "\\-" typed "${CMAKE_MATCH_1}")
        string(REPLACE "`${CMAKE_MATCH_1}`" "\\fB${typed}\\fR" paragraph "${paragraph}")
    endwhile()
    # A paragraph that starts with a status, "1: ...", is an entry of a list.
    if(paragraph MATCHES "^([0-9][0-9A-Fa-fx]*): ")
        string(REGEX REPLACE "^[0-9][0-9A-Fa-fx]*: " ".TP\n.B ${CMAKE_MATCH_1}\n" paragraph
               "${paragraph}")
        set(${result} "${paragraph}" PARENT_SCOPE)
    elseif(after_heading)
        set(${result} "${paragraph}" PARENT_SCOPE)
    else()
        set(${result} ".PP\n${paragraph}" PARENT_SCOPE)
    endif()
endfunction()
