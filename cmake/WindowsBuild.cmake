# What the Windows cross build brings in place of the packages a Linux build finds: no Qt,
# the JSON header of Debian's nlohmann-json3-dev and GoogleTest built from the source of
# Debian's googletest package. Included by the top-level CMakeLists.txt when cross-compiling.

# The JSON library is header-only. /usr/include itself must not reach the cross compiler
# (its C library headers would shadow mingw's), so only the nlohmann folder is linked in.
set(ZOLT_JSON_INCLUDE ${PROJECT_BINARY_DIR}/json-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${ZOLT_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ZOLT_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ZOLT_JSON_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

if(ZOLT_BUILD_TESTS)
    set(ZOLT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source to build")
    if(NOT EXISTS ${ZOLT_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest source not found in ${ZOLT_GOOGLETEST_SOURCE}: "
                            "install googletest")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZOLT_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                     SYSTEM)
    # It defines the GTest:: targets that find_package(GTest) gives a Linux build.
endif()
