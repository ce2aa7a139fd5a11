# The libraries that host applications link, and what they carry to them.
#
# zolt_library(target HEADERS file...) gives a library of ours what an installed library
# carries to its users, as Qt's and KDE's own do: C++20 and its include folders as usage
# requirements, position-independent code (so that a host can link it into a shared library
# or a Qt plugin), and the list of its public headers, the only ones installed. Only what
# those headers declare is exported from a shared build: the library is compiled with hidden
# symbols and each public header declares its contents between
#   #pragma GCC visibility push(default)
#   #pragma GCC visibility pop
# (after its own includes, before the end), which configuring checks.

# Every header of ours is included by its path from the project root under zolt/
# (<zolt/panel/Panel.h>), in the build as in the installed package, so that no header of a host
# with the same short name can be picked up instead. In the build tree, include/zolt is a link
# to the project root.
set(ZOLT_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${ZOLT_BUILD_INCLUDE_DIR})
file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${ZOLT_BUILD_INCLUDE_DIR}/zolt SYMBOLIC)

# The header <zolt/Version.h> with the version macros, made from the project's version.
set(ZOLT_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${ZOLT_GENERATED_INCLUDE_DIR}/zolt/Version.h
               @ONLY)

# Every library a host application can link, in the order they were made.
set_property(GLOBAL PROPERTY ZOLT_LIBRARIES)

function(zolt_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" HEADERS)
    set(headers)
    foreach(header ${arg_HEADERS})
        cmake_path(ABSOLUTE_PATH header OUTPUT_VARIABLE file)
        if(header MATCHES "\\.h$")
            file(READ ${file} text)
            string(FIND "${text}" "#pragma GCC visibility push(default)" push)
            string(FIND "${text}" "#pragma GCC visibility pop" pop)
            if(push EQUAL -1 OR pop EQUAL -1)
                message(FATAL_ERROR "${file} is a public header of ${target} but does not declare "
                                    "its contents between #pragma GCC visibility push(default) "
                                    "and pop: a shared build would not export them")
            endif()
        endif()
        list(APPEND headers ${file})
    endforeach()
    set_property(TARGET ${target} PROPERTY ZOLT_PUBLIC_HEADERS ${headers})
    set_property(GLOBAL APPEND PROPERTY ZOLT_LIBRARIES ${target})
    target_include_directories(
        ${target} PUBLIC $<BUILD_INTERFACE:${ZOLT_BUILD_INCLUDE_DIR}>
                         $<BUILD_INTERFACE:${ZOLT_GENERATED_INCLUDE_DIR}>
                         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                               CXX_VISIBILITY_PRESET hidden)
endfunction()
