# Run by cpack once it has staged the zip's files by the install rules: writes the zip of
# them, every time in it SOURCE_DATE_EPOCH, which package_times.cmake has set.
if(NOT CPACK_GUESSING_GAME_PYTHON)
    message(FATAL_ERROR "No Python 3, whose zipfile writes the zip: install it and configure "
                        "again.")
endif()
set(package ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
execute_process(COMMAND ${CPACK_GUESSING_GAME_PYTHON} ${CPACK_GUESSING_GAME_ZIP_WRITER}
                        ${package} ${CPACK_TEMPORARY_DIRECTORY} $ENV{SOURCE_DATE_EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${package})
