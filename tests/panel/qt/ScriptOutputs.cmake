# Runs `zolt-panel script --ops` of this build and zolt-panel.exe of the Windows build (under
# wine) on every example scene (those without actions paint once) and expects the same bytes
# from both: the printed state and the ops file. Skips, saying why, without wine or the Windows
# build.
#
#   cmake -DPROGRAM=zolt-panel -DWINDOWS_BUILD=folder -DEXAMPLES=folder -DWORK=folder
#         -P ScriptOutputs.cmake

foreach(variable PROGRAM WINDOWS_BUILD EXAMPLES WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

find_program(wine NAMES wine wine64)
set(windows_program "${WINDOWS_BUILD}/bin/zolt-panel.exe")
if(NOT wine)
    message(STATUS "skipped: wine is not installed (scripts/install-deps.sh installs it)")
    return()
endif()
if(NOT EXISTS "${windows_program}")
    message(STATUS "skipped: ${windows_program} is missing: build it with cmake --preset "
                   "windows && cmake --build --preset windows")
    return()
endif()
if(NOT DEFINED ENV{WINEPREFIX})
    set(ENV{WINEPREFIX} "${WINDOWS_BUILD}/wine")
endif()
set(ENV{WINEDEBUG} "-all")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/linux" "${WORK}/windows")

# Runs `program` (through `emulator`, if any) on the scene; its outputs land in `folder`.
function(script folder scene emulator program)
    string(REGEX REPLACE "\\.json$" "" stem "${scene}")
    execute_process(COMMAND ${emulator} "${program}" script "${EXAMPLES}/${scene}"
                            --ops "${WORK}/${folder}/${stem}.ops.jsonl"
                    OUTPUT_FILE "${WORK}/${folder}/${stem}.out.json" ERROR_VARIABLE err
                    RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${program} script ${scene}: exit ${code}\n${err}")
    endif()
endfunction()

file(GLOB scenes RELATIVE "${EXAMPLES}" "${EXAMPLES}/*.json")
if(NOT scenes)
    message(FATAL_ERROR "No scene in ${EXAMPLES}")
endif()
set(differing "")
foreach(scene IN LISTS scenes)
    script(linux "${scene}" "" "${PROGRAM}")
    script(windows "${scene}" "${wine}" "${windows_program}")
    string(REGEX REPLACE "\\.json$" "" stem "${scene}")
    foreach(output "${stem}.out.json" "${stem}.ops.jsonl")
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/linux/${output}"
                                "${WORK}/windows/${output}"
                        RESULT_VARIABLE different)
        if(different)
            string(APPEND differing "  ${output}\n")
        endif()
    endforeach()
endforeach()
if(differing)
    message(FATAL_ERROR "The Linux and the Windows zolt-panel script print different bytes "
                        "(outputs in ${WORK}/linux and ${WORK}/windows):\n${differing}")
endif()
message(STATUS "script prints the same bytes on Linux and Windows: ${scenes}")
