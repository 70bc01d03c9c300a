# Run by cpack once it has staged the zip's files by the install rules: Python's zipfile
# writes the zip of them, every time in it SOURCE_DATE_EPOCH, which package_times.cmake has
# set. Python is looked for here, when the zip is made, so that the game's build needs none.
find_program(python_command NAMES python3 python)
if(NOT python_command)
    message(FATAL_ERROR "No Python 3, whose zipfile writes the zip: install it.")
endif()
set(package ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
execute_process(COMMAND ${python_command} ${CPACK_GUESSING_GAME_ZIP_WRITER}
                        ${package} ${CPACK_TEMPORARY_DIRECTORY} $ENV{SOURCE_DATE_EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${package})
