# add_checked_test(NAME NEEDS program:package... COMMAND command...): a test that needs a
# checker a new machine may lack. Without one it is skipped, and configure names the Debian
# package to install; with GUESSING_GAME_REQUIRE_ALL_CHECKS set in the environment, as CI
# sets it, it fails instead (tests/needs.py decides, when the test runs).
function(add_checked_test name)
    cmake_parse_arguments(PARSE_ARGV 1 test "" "" "NEEDS;COMMAND")
    foreach(need IN LISTS test_NEEDS)
        string(REPLACE ":" ";" need ${need})
        list(GET need 0 program)
        list(GET need 1 package)
        find_program(${program}_program ${program})
        if(NOT ${program}_program)
            message(STATUS "${name} will be skipped: no ${program}; "
                           "the Debian package ${package} brings it")
        endif()
    endforeach()
    add_test(NAME ${name}
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/needs.py ${test_NEEDS}
                     -- ${test_COMMAND})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
