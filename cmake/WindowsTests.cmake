# Under wine every program start costs seconds, so in the Windows build each test program
# is one ctest test that runs all its cases in one start, instead of one start per case
# for listing and one per case for running.
function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ${ZOLT_WINE_TEST_PROPERTIES})
endfunction()

# The tests run one per core, those that drive windows on a virtual screen alone (RUN_SERIAL
# where they are added). The wine prefix is made once before any of them, so that two first
# starts do not both set it up.
add_test(NAME wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit 0)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix ${ZOLT_WINE_TEST_PROPERTIES})
list(APPEND ZOLT_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine_prefix)
