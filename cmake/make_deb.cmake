# Run by cpack once it has staged the package's files by the install rules: makes the Debian
# package of them with dpkg-deb, as Debian's own tools would make it. Every time in it is
# SOURCE_DATE_EPOCH, which package_times.cmake has set; dpkg-deb sorts the files by name.

if(CPACK_GUESSING_GAME_REFUSAL)
    message(FATAL_ERROR "${CPACK_GUESSING_GAME_REFUSAL}")
endif()
foreach(tool IN ITEMS dpkg dpkg-deb dpkg-shlibdeps)
    find_program(${tool}_command ${tool})
    if(NOT ${tool}_command)
        message(FATAL_ERROR "No ${tool}: the Debian package cannot be made without it; "
                            "install the Debian package dpkg-dev.")
    endif()
endforeach()

set(root ${CPACK_TEMPORARY_DIRECTORY}/debian)
set(program ${root}/usr/games/guessing_game)
set(work ${CPACK_TOPLEVEL_DIRECTORY}/deb)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND ${dpkg_command} --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT CPACK_PACKAGE_FILE_NAME MATCHES "_${architecture}$")
    message(FATAL_ERROR "The package was named ${CPACK_PACKAGE_FILE_NAME} when dpkg was not "
                        "there to name its architecture, ${architecture}: configure again.")
endif()

# As Debian's dh_strip strips a program: its symbols, and the sections of no use to it.
execute_process(COMMAND ${CPACK_GUESSING_GAME_STRIP} --remove-section=.comment
                        --remove-section=.note ${program}
                COMMAND_ERROR_IS_FATAL ANY)

# What the package holds, its DEBIAN directory included, before the control files are made
# in it: dpkg-gencontrol counts the package's size at that point of a Debian build.
file(MAKE_DIRECTORY ${root}/DEBIAN)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${root}/*)
list(SORT entries)

# dpkg-shlibdeps names the packages of the shared libraries that the program loads. It wants
# a debian/control where it runs, and finds the package's top by its DEBIAN directory.
file(WRITE ${work}/debian/control "")
execute_process(COMMAND ${dpkg-shlibdeps_command} -O ${program} WORKING_DIRECTORY ${work}
                OUTPUT_VARIABLE substitution OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT substitution MATCHES "^shlibs:Depends=(.+)$")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies: ${substitution}")
endif()
set(depends ${CMAKE_MATCH_1})

# Owners are set by dpkg-deb --root-owner-group; the modes, times and Installed-Size are set
# from nothing that the builder's umask, clock or file system can change. Installed-Size is
# counted as dpkg-gencontrol counts it: each file in KiB, rounded up, and one KiB for every
# other object, the top directory and DEBIAN included.
set(open_to_all OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(readable_by_all OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(installed_size 0)
set(md5sums "")
foreach(entry IN ITEMS ${root} ${entries})
    if(IS_DIRECTORY ${entry})
        file(CHMOD ${entry} PERMISSIONS ${open_to_all})
        math(EXPR installed_size "${installed_size} + 1")
        continue()
    endif()
    if(entry STREQUAL program)
        file(CHMOD ${entry} PERMISSIONS ${open_to_all})
    else()
        file(CHMOD ${entry} PERMISSIONS ${readable_by_all})
    endif()
    file(SIZE ${entry} size)
    math(EXPR installed_size "${installed_size} + (${size} + 1023) / 1024")
    file(MD5 ${entry} md5)
    file(RELATIVE_PATH path ${root} ${entry})
    string(APPEND md5sums "${md5}  ${path}\n")
endforeach()

string(REPLACE "\n\n" "\n.\n" description "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
string(REPLACE "\n" "\n " description "${description}")
file(WRITE ${root}/DEBIAN/control
     "Package: ${CPACK_DEBIAN_PACKAGE_NAME}\n"
     "Version: ${CPACK_PACKAGE_VERSION}\n"
     "Architecture: ${architecture}\n"
     "Maintainer: ${CPACK_PACKAGE_CONTACT}\n"
     "Installed-Size: ${installed_size}\n"
     "Depends: ${depends}\n"
     "Section: ${CPACK_DEBIAN_PACKAGE_SECTION}\n"
     "Priority: ${CPACK_DEBIAN_PACKAGE_PRIORITY}\n"
     "Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n"
     " ${description}\n")
file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")
set(control_files ${root}/DEBIAN/control ${root}/DEBIAN/md5sums)
file(CHMOD ${control_files} PERMISSIONS ${readable_by_all})
execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${root} ${entries} ${control_files}
                COMMAND_ERROR_IS_FATAL ANY)

set(package ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.deb)
execute_process(COMMAND ${dpkg-deb_command} --root-owner-group --build ${root} ${package}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${package})
