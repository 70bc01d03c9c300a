# Installing and packaging: a prefix install (cmake --install) lays out bin/ and the manual
# page; the package target makes the Debian package, or on Windows the zip. What the two
# packages share is here; each has a file of its own, which includes CPack once it is set.

include(GNUInstallDirs)
include(cmake/rules.cmake)

# The day of this version's release: the packages' times when the sources are not a git
# checkout whose last commit could give them.
set(GUESSING_GAME_RELEASE_EPOCH 1797897600) # 2026-12-22 00:00:00 UTC

# Directories made by an install, or by cpack as it lays out a package, do not depend on the
# caller's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_PACKAGE_VENDOR "The guessing_game developers")
set(CPACK_PACKAGE_CONTACT "The guessing_game developers <guessing-game@developers.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
configure_file(cmake/package_times.cmake.in package_times.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_times.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_modes.cmake)

if(WIN32)
    include(cmake/package_zip.cmake)
else()
    include(cmake/package_deb.cmake)
endif()
