# Under wine every program start costs seconds, so in the Windows build each test program
# is one ctest test that runs all its cases in one start, instead of one start per case
# for listing and one per case for running.
function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "WINEDEBUG=-all")
endfunction()
