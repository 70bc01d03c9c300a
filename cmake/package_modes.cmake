# Run by cpack twice, so that a package is the same bytes under any umask of the builder's:
# before it packs the staging directory (CPACK_PRE_BUILD_SCRIPTS) and once it has made the
# package (CPACK_POST_BUILD_SCRIPTS, with CPACK_PACKAGE_FILES set).

if(NOT DEFINED CPACK_PACKAGE_FILES)
    # cpack makes the directories it installs into with the builder's umask: under 077 a
    # user's dpkg would lay down /usr/share/doc/guessing-game that no one else can read.
    file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
    foreach(path IN LISTS staged)
        if(IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
            file(CHMOD ${path} PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
        endif()
    endforeach()
    return()
endif()

# cpack gives a Debian package's three ar members (debian-binary and the two tarballs) the
# modes their files had on disk; each member's header is given 0644, as Debian's own tools
# write. A header is 60 bytes of text after the archive's "!<arch>\n": the mode is the 8 bytes
# at 40, in octal, and the size the 10 at 48; a member of odd size is padded by a byte.
set(mode "100644  ")
set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/ar_member_mode)
file(WRITE ${mode_file} "${mode}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} package_size)
    set(header 8)
    while(header LESS package_size)
        file(READ ${package} fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 40 8 found_mode)
        string(SUBSTRING "${fields}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package} is not an ar archive as cpack writes them")
        endif()
        if(NOT found_mode STREQUAL mode)
            math(EXPR mode_at "${header} + 40")
            execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} count=8 conv=notrunc
                            INPUT_FILE ${mode_file} RESULT_VARIABLE dd_failed ERROR_QUIET)
            if(dd_failed)
                message(FATAL_ERROR "dd could not set the modes in ${package}")
            endif()
        endif()
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
