# Makes sample files with the zolt-layout program under test, converts them and compares the
# SHA-256 of every sample, converted file and backup with converted-files.sha256. The Linux and
# the Windows build both run it against the same list, so the two programs write the same bytes.
#
#   cmake -DPROGRAM=zolt-layout [-DEMULATOR=wine] -DWORK=folder -DEXPECTED=list -P ConvertedFiles.cmake

foreach(variable PROGRAM WORK EXPECTED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# Name, seed and counts of each file; the name with umlauts and blanks goes through the
# command line and the file services as it is.
set(cases
    "Leer.dat|1|0,0,0,0,0,0,0"
    "Bahnhof.dat|1|4,3,2,2,6,3,4"
    "Groß Süd Ämter.dat|7|1,2,3,4,5,6,7"
    "Stellwerk|99|40,30,20,25,200,15,60")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGN}
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "zolt-layout ${ARGN}: exit ${code}\n${out}${err}")
    endif()
endfunction()

set(actual "")
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 seed)
    list(GET fields 2 counts)
    # The random fill: overlong strings, slack and dropped bytes go through both programs.
    run(sample "${name}" --seed ${seed} --counts ${counts} --random)
    file(SHA256 "${WORK}/${name}" sample)
    run(convert "${name}")
    string(REGEX REPLACE "\\.[^.]*$" "" stem "${name}")
    file(SHA256 "${WORK}/${name}" converted)
    file(SHA256 "${WORK}/${stem}.old" backup)
    if(NOT backup STREQUAL sample)
        message(FATAL_ERROR "${stem}.old is not the sample that was converted")
    endif()
    string(APPEND actual "${sample}  sample ${name}\n${converted}  converted ${name}\n")
endforeach()

file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
    file(WRITE "${WORK}/actual.sha256" "${actual}")
    message(FATAL_ERROR "The files differ from ${EXPECTED}; what this build wrote is in "
                        "${WORK}/actual.sha256:\n${actual}")
endif()
message(STATUS "${PROGRAM}: all files as expected")
