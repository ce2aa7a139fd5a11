# Renders one small picture of every named value of the element controls' coded fields with
# zolt-panel render, and writes the page of the API reference that shows them.
#   cmake -DPANEL=zolt-panel -DHEADER=elements/NamedValues.h -DOUT=folder -P ValuePictures.cmake
# The names and numbers come from the header's enumerations; the table below says only which
# control draws each field and with which other fields, so that the value shows.

# name of the values; class; field; scene size (1x); the element's other fields (JSON)
set(pictures
    "StateColour|TGleis|StateBits|64,20|\"Left\": 2, \"Top\": 2, \"Width\": 60, \"Height\": 16, \"TrackLength\": 60"
    "TrackFigure|TGleis|ShapeCode|84,56|\"Left\": 2, \"Top\": 2, \"Width\": 80, \"Height\": 52, \"TrackLength\": 76, \"BendX\": 30, \"LeftY\": 8, \"RightY\": 36, \"StateBits\": 2"
    "MainTrackFigure|THauptgleis|FigureMode|84,84|\"Left\": 2, \"Top\": 2, \"Width\": 80, \"Height\": 80, \"TrainNumber\": \"4711\", \"StateBits\": 2"
    "TrainNumberColour|THauptgleis|NumberColour|104,16|\"Left\": 2, \"Top\": 2, \"Width\": 100, \"Height\": 12, \"TrainNumber\": \"4711\""
    "LineIndicator|TStrecke|LineState|22,20|\"Left\": 2, \"Top\": 2"
    "SignalSymbol|TSignal|SignalKind|64,38|\"Left\": 2, \"Top\": 2"
    "SignalAspect|TSignal|Aspect|64,38|\"Left\": 2, \"Top\": 2"
    "SignalLayout|TSignal|Orientation|64,64|\"Left\": 2, \"Top\": 2, \"Width\": 60, \"Height\": 60"
    "AnnouncedAspect|TSignal|DistantAspect|64,38|\"Left\": 2, \"Top\": 2"
    "SbItem|TSignalB|SbState|64,38|\"Left\": 2, \"Top\": 2, \"SignalKind\": 4"
    "OtherElementKind|TSonst|ElementKind|120,40|\"Left\": 2, \"Top\": 2, \"Width\": 30, \"Height\": 30, \"StyleCode\": 1, \"ElementName\": \"Nord\", \"NamePrefix\": \"Bf \"")

file(READ ${HEADER} header)
set(ENV{QT_QPA_PLATFORM} offscreen)
file(MAKE_DIRECTORY ${OUT})
set(page "# The coded fields in pictures {#value_pictures}\n\n")
string(APPEND page "Each named value of `elements/NamedValues.h` as the control draws it, made by "
                   "`zolt-panel render` from a scene with one control, at twice the size.\n")
foreach(picture ${pictures})
    string(REPLACE "|" ";" parts "${picture}")
    list(GET parts 0 values)
    list(GET parts 1 class)
    list(GET parts 2 field)
    list(GET parts 3 size)
    list(GET parts 4 fields)
    if(NOT header MATCHES "namespace ${values} {[^{]*{([^}]*)}")
        message(FATAL_ERROR "${HEADER} has no enumeration ${values}")
    endif()
    # "Name = 1" of every value; comments after them may hold anything but that.
    string(REGEX REPLACE "///<[^\n]*" "" body "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[A-Za-z0-9]+ = [0-9]+" values_of_field "${body}")
    string(APPEND page "\n## zolt::${values}: `${field}` of ${class}\n\n| value | picture |\n|---|---|\n")
    foreach(value ${values_of_field})
        string(REGEX REPLACE " = .*" "" name "${value}")
        string(REGEX REPLACE ".* = " "" number "${value}")
        set(image ${values}-${name}.png)
        set(scene ${OUT}/${values}-${name}.json)
        file(WRITE ${scene} "{\"size\": [${size}], \"elements\": [{\"class\": \"${class}\", "
                            "${fields}, \"${field}\": ${number}}]}\n")
        execute_process(COMMAND ${PANEL} render ${scene} -o ${OUT}/${image} --scale 2
                        RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(failed)
            message(FATAL_ERROR "zolt-panel render ${scene}: ${output}")
        endif()
        string(APPEND page "| `${values}::${name}` (${number}) | ![${name}](${image}) |\n")
    endforeach()
endforeach()
file(WRITE ${OUT}/value-pictures.md "${page}")
