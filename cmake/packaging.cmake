# Installing and packaging: a prefix install (cmake --install) lays out bin/ and the manual
# page; the package target makes the Debian package, or on Windows the zip. CPack stages the
# files by the install rules and hands them to a script of the project's, which makes the
# package with the tool made for its format. What the two packages share is here; each has a
# file of its own, which includes CPack once it is set.

include(GNUInstallDirs)
include(cmake/rules.cmake)

# The seconds from 1970 to the start of day, YYYY-MM-DD, in UTC, by the days-from-civil
# count: years start in March, so that a leap day ends its year.
function(epoch_of_day day variable)
    if(NOT day MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "${day} is not a day written YYYY-MM-DD")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day_of_month "1${CMAKE_MATCH_3} - 100")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day_of_month} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
    set(${variable} ${epoch} PARENT_SCOPE)
endfunction()

# The day of this version's release, written here alone: the changelog's and the manual
# page's dates come from it, and so do the packages' times.
set(GUESSING_GAME_RELEASE_DAY 2026-12-22)
epoch_of_day(${GUESSING_GAME_RELEASE_DAY} GUESSING_GAME_RELEASE_EPOCH)
# string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH where it is set. The caller's is put
# back after, or unset where it had none: set to an empty value, the compilers that configure
# runs later would see it set, and zig's refuses it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(caller_source_date "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${GUESSING_GAME_RELEASE_EPOCH})
string(TIMESTAMP GUESSING_GAME_RELEASE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED caller_source_date)
    set(ENV{SOURCE_DATE_EPOCH} "${caller_source_date}")
else()
    unset(ENV{SOURCE_DATE_EPOCH})
endif()

# An install opens every directory that it makes to all, whatever the caller's umask: the
# directories that file(INSTALL) makes are left to mkdir, which the umask narrows. Those that
# were there before are left as they are.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The directories new to an install are kept one a variable, numbered, not in a list: a prefix
# or a DESTDIR may hold a ";", which a list would split into paths outside them.
function(install_opens_new_directories)
    foreach(destination IN LISTS ARGN)
        install(CODE "list(APPEND guessing_game_destinations [[${destination}]])")
    endforeach()
    install(CODE [[
        set(guessing_game_new_directories 0)
        # As file(INSTALL) places them: a relative prefix from the directory where the
        # install runs, then DESTDIR before it, which may be relative too.
        foreach(destination IN LISTS guessing_game_destinations)
            get_filename_component(directory "${CMAKE_INSTALL_PREFIX}/${destination}" ABSOLUTE)
            if(NOT "$ENV{DESTDIR}" STREQUAL "")
                get_filename_component(directory "$ENV{DESTDIR}${directory}" ABSOLUTE)
            endif()
            get_filename_component(parent "${directory}" DIRECTORY)
            while(NOT EXISTS "${directory}" AND NOT parent STREQUAL directory)
                math(EXPR guessing_game_new_directories "${guessing_game_new_directories} + 1")
                set("guessing_game_new_directory_${guessing_game_new_directories}" "${directory}")
                set(directory "${parent}")
                get_filename_component(parent "${directory}" DIRECTORY)
            endwhile()
        endforeach()
    ]])
endfunction()
function(install_opened_new_directories)
    install(CODE [[
        foreach(number RANGE ${guessing_game_new_directories})
            if(number GREATER 0)
                file(CHMOD "${guessing_game_new_directory_${number}}" DIRECTORY_PERMISSIONS
                     ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
            endif()
        endforeach()
    ]])
endfunction()

set(CPACK_PACKAGE_VENDOR "The guessing_game developers")
set(CPACK_PACKAGE_CONTACT "The guessing_game developers <guessing-game@developers.invalid>")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
configure_file(cmake/package_times.cmake.in package_times.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_times.cmake)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)

if(WIN32)
    include(cmake/package_zip.cmake)
else()
    include(cmake/package_deb.cmake)
endif()
