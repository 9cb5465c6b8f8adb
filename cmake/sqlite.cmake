# Takes in the SQLite amalgamation at configure time from a pinned, checksum-verified
# package of the npm registry (better-sqlite3 ships it under deps/sqlite3/).
# Nothing of it is committed; it lives in the build tree.
set(SQLITE_PACKAGE      better-sqlite3)
set(SQLITE_PACKAGE_VERSION 12.4.1)   # carries SQLite 3.50.4
set(SQLITE_PACKAGE_SHA256 14398acbf00d1e8fe0a2753df7d4f15c13138e4b874f4e6e96791f65b4536d0d)

set(SQLITE_DOWNLOAD_DIR ${CMAKE_BINARY_DIR}/_deps/sqlite-package)
set(SQLITE_TARBALL ${SQLITE_DOWNLOAD_DIR}/${SQLITE_PACKAGE}-${SQLITE_PACKAGE_VERSION}.tgz)
set(SQLITE_SOURCE_DIR ${SQLITE_DOWNLOAD_DIR}/package/deps/sqlite3)

if(NOT EXISTS ${SQLITE_SOURCE_DIR}/sqlite3.c)
    file(MAKE_DIRECTORY ${SQLITE_DOWNLOAD_DIR})
    if(NOT EXISTS ${SQLITE_TARBALL})
        find_program(NPM_EXECUTABLE npm REQUIRED)
        message(STATUS "Fetching ${SQLITE_PACKAGE}@${SQLITE_PACKAGE_VERSION} for its SQLite amalgamation")
        execute_process(
            COMMAND ${NPM_EXECUTABLE} pack ${SQLITE_PACKAGE}@${SQLITE_PACKAGE_VERSION}
                    --pack-destination ${SQLITE_DOWNLOAD_DIR} --silent
            WORKING_DIRECTORY ${SQLITE_DOWNLOAD_DIR}
            OUTPUT_QUIET
            RESULT_VARIABLE npm_result)
        if(NOT npm_result EQUAL 0 OR NOT EXISTS ${SQLITE_TARBALL})
            message(FATAL_ERROR "Could not fetch ${SQLITE_PACKAGE}@${SQLITE_PACKAGE_VERSION}")
        endif()
    endif()
    file(SHA256 ${SQLITE_TARBALL} actual_sha256)
    if(NOT actual_sha256 STREQUAL SQLITE_PACKAGE_SHA256)
        file(REMOVE ${SQLITE_TARBALL})
        message(FATAL_ERROR "Checksum mismatch for ${SQLITE_TARBALL}:\n"
                            "  got      ${actual_sha256}\n  expected ${SQLITE_PACKAGE_SHA256}")
    endif()
    file(ARCHIVE_EXTRACT INPUT ${SQLITE_TARBALL} DESTINATION ${SQLITE_DOWNLOAD_DIR}
         PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
endif()

add_library(sqlite3_engine STATIC ${SQLITE_SOURCE_DIR}/sqlite3.c)
target_include_directories(sqlite3_engine SYSTEM PUBLIC ${SQLITE_SOURCE_DIR})
target_compile_definitions(sqlite3_engine PUBLIC
    SQLITE_THREADSAFE=1
    SQLITE_DEFAULT_FOREIGN_KEYS=0
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_DQS=0
    SQLITE_WIN32_MALLOC)
set_target_properties(sqlite3_engine PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(sqlite3_engine PRIVATE -w -O2)
