# zolt-panel.exe as a user meets it: render writes the BMP its output's extension names, at
# the scale asked for, refuses a PNG with nothing written, writes BMP and ops to standard
# output, and refuses two outputs in one file.
#
#   cmake -DPROGRAM=zolt-panel.exe [-DEMULATOR=wine] -DWORK=folder -P PanelProgram.cmake

foreach(variable PROGRAM WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/scene.json"
     [[{"size": [30, 20], "elements": [{"class": "TGleis", "Left": 2, "Top": 2}]}]])

# Runs the program with `expected_code`; its standard output goes to the file `stdout`.
function(run expected_code stdout)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                    RESULT_VARIABLE code OUTPUT_FILE "${WORK}/${stdout}" ERROR_VARIABLE err)
    if(NOT code EQUAL expected_code)
        message(FATAL_ERROR "zolt-panel ${ARGN}: exit ${code}, not ${expected_code}\n${err}")
    endif()
    set(err "${err}" PARENT_SCOPE)
endfunction()

# The BMP's header: "BM", its size, the width and (negative: top-down) height.
function(expect_bmp file width height)
    file(SIZE "${WORK}/${file}" size)
    math(EXPR bytes "54 + ${width} * ${height} * 4")
    file(READ "${WORK}/${file}" header HEX LIMIT 26)
    math(EXPR w "${width}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR h "0x100000000 - ${height}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${header}" 36 8 shown_width)
    string(SUBSTRING "${header}" 44 8 shown_height)
    string(SUBSTRING "${header}" 0 4 magic)
    foreach(hex w h)
        string(REGEX REPLACE "^0x" "" ${hex} "${${hex}}")
        string(LENGTH "${${hex}}" digits)
        while(digits LESS 8)
            string(PREPEND ${hex} "0")
            math(EXPR digits "${digits} + 1")
        endwhile()
        # Little-endian: the bytes in reverse.
        string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" ${hex} "${${hex}}")
    endforeach()
    if(NOT magic STREQUAL "424d" OR NOT size EQUAL bytes OR NOT shown_width STREQUAL w
       OR NOT shown_height STREQUAL h)
        message(FATAL_ERROR "${file} is no ${width} x ${height} BMP of ${bytes} bytes: "
                            "${size} bytes, header ${header}")
    endif()
endfunction()

run(0 out.txt render scene.json -o one.bmp --ops ops.jsonl)
expect_bmp(one.bmp 30 20)
file(SIZE "${WORK}/ops.jsonl" ops)
if(ops EQUAL 0)
    message(FATAL_ERROR "render --ops wrote no ops")
endif()
run(0 out.txt render scene.json -o TWO.BMP --scale 2)
expect_bmp(TWO.BMP 60 40)
run(0 stdout.bmp render scene.json -o -)
expect_bmp(stdout.bmp 30 20)

# "-" is standard output for the ops too; two outputs in one file are refused, the picture kept.
run(0 stdout-ops.jsonl render scene.json -o three.bmp --ops -)
file(READ "${WORK}/ops.jsonl" to_file)
file(READ "${WORK}/stdout-ops.jsonl" to_stdout)
if(NOT to_stdout STREQUAL to_file OR EXISTS "${WORK}/-")
    message(FATAL_ERROR "render --ops - wrote other ops to standard output:\n${to_stdout}")
endif()
run(2 out.txt render scene.json -o one.bmp --ops ./one.bmp)
if(NOT err MATCHES "-o \"one.bmp\" und --ops \"./one.bmp\" nennen dieselbe Datei")
    message(FATAL_ERROR "render -o one.bmp --ops ./one.bmp: ${err}")
endif()
expect_bmp(one.bmp 30 20)

foreach(refused refused.png refused.jpg)
    run(2 out.txt render scene.json -o ${refused})
    if(NOT err MATCHES "die Endung nennt kein Bildformat \\(\\.bmp\\)|PNG schreibt dieses zolt-panel nicht, nur \\.bmp")
        message(FATAL_ERROR "render -o ${refused}: ${err}")
    endif()
    if(EXISTS "${WORK}/${refused}")
        message(FATAL_ERROR "render -o ${refused} wrote the file")
    endif()
endforeach()
message(STATUS "${PROGRAM}: render writes BMP, scales and refuses other formats")
