# The unit tests that need no platform (core_tests: the core's, the layouts'
# and the window logic's), built with emscripten as the page is and run under
# Node, so that the game the page runs passes the same tests as the desktop's.
# Configured by scripts/test-wasm.sh:
#   emcmake cmake -S . -B build-wasm -DORDFANGE_FRONTEND=none
#
# GoogleTest comes from Debian's sources (package googletest), built with the
# same compiler. The tests read the pictures from the source tree, through
# Node's own file system (NODERAWFS). Exceptions are on, as in the page.

set(ORDFANGE_GOOGLETEST_SOURCES /usr/src/googletest/googletest CACHE PATH
    "GoogleTest's sources, built with emscripten for the unit tests")
if(NOT EXISTS ${ORDFANGE_GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${ORDFANGE_GOOGLETEST_SOURCES}; run scripts/install-deps.sh")
endif()
add_subdirectory(${ORDFANGE_GOOGLETEST_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

foreach(library IN ITEMS ordfange_core ordfange_forms ordfange_windowlogic gtest gtest_main)
  target_compile_options(${library} PRIVATE -fexceptions)
endforeach()

# Node runs the tests; emscripten 3.1.6's loader needs Node's own fetch off.
find_program(ORDFANGE_NODE NAMES node nodejs REQUIRED)
set(node_run ${ORDFANGE_NODE} --no-experimental-fetch)

add_executable(core_tests ${ORDFANGE_CORE_TEST_SOURCES})
target_compile_options(core_tests PRIVATE -fexceptions)
target_include_directories(core_tests PRIVATE support)
target_link_libraries(core_tests PRIVATE ordfange_windowlogic gtest gtest_main)
target_compile_definitions(core_tests PRIVATE ORDFANGE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
target_link_options(core_tests PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# emscripten's optimizer finds its JavaScript parser (Debian's node-acorn)
# only through NODE_PATH.
set_target_properties(core_tests PROPERTIES
  CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs"
  CROSSCOMPILING_EMULATOR "${node_run}")

# One test: the whole program under Node (a Node start for each of the
# hundred-odd tests would take longer than the tests).
add_test(NAME wasm.core_tests COMMAND ${node_run} $<TARGET_FILE:core_tests> --gtest_brief=1)
set_tests_properties(wasm.core_tests PROPERTIES TIMEOUT 300 LABELS unit)
