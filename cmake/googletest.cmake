# GoogleTest, built from Debian's googletest source with the same cross toolchain.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest source at ${GOOGLETEST_SOURCE_DIR}; install Debian's googletest package")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# Adds a GoogleTest executable whose tests CTest runs under Wine, discovered at test time.
#   add_wine_gtest(NAME SOURCES... [LIBRARIES libs...] [PROPERTIES prop value...])
function(add_wine_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        PROPERTIES ${ARG_PROPERTIES})
endfunction()

# Gives every test that add_wine_gtest discovered for name the resource locks given
# (a list), for tests that need more than the one lock PROPERTIES can pass.
#   wine_gtest_resource_locks(NAME LOCK...)
function(wine_gtest_resource_locks name)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_resource_locks.cmake)
    file(WRITE ${script}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES RESOURCE_LOCK \"${ARGN}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
