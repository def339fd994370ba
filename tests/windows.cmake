# The tests of the Windows build. GoogleTest is built from Debian's sources
# with the cross compiler. The tests are built for both architectures (the
# 32-bit build catches what only a 32-bit compiler rejects) and run under
# Wine from the 64-bit build, since this kind of machine cannot run 32-bit
# code. scripts/winerun.py gives every run a fresh Wine prefix and bounds it
# in time.
set(ORDFANGE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build with the cross compiler")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${ORDFANGE_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORDFANGE_WINERUN ${PROJECT_SOURCE_DIR}/scripts/winerun.py)
# Every test run under Wine starts from a copy of one prefix set up on first
# use (scripts/test-windows.sh removes it, so each full run sets it up anew).
# Tests under Wine: set_tests_properties(... ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}").
set(ORDFANGE_WINE_ENVIRONMENT "WINERUN_TEMPLATE=${PROJECT_BINARY_DIR}/wine-template")

# The tests of the core and the layouts, which need no platform, and the
# Windows platform's own.
add_executable(unit_tests
  unit/form1controller_test.cpp
  unit/form2controller_test.cpp
  unit/game_test.cpp
  unit/layout_test.cpp
  unit/liststore_contract_test.cpp
  unit/session_test.cpp
  unit/text_test.cpp
  unit/wordlist_test.cpp
  unit/directoryliststore_win32_test.cpp
)
target_include_directories(unit_tests PRIVATE support)
target_link_libraries(unit_tests PRIVATE ordfange_windowlogic ordfange_platform GTest::gtest GTest::gtest_main)
# Wine shows the build machine's folders under a drive of their own.
target_compile_definitions(unit_tests PRIVATE ORDFANGE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME win.unit_tests
           COMMAND ${Python3_EXECUTABLE} ${ORDFANGE_WINERUN} --timeout 240
                   $<TARGET_FILE:unit_tests> --gtest_brief=1)
  set_tests_properties(win.unit_tests PROPERTIES TIMEOUT 300 LABELS wine
                       ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}")
endif()

# The windows built from their layouts, and what the program file carries
# about itself (read from the built program), under Wine.
add_executable(window_tests win32/formwindow_test.cpp)
target_link_libraries(window_tests PRIVATE ordfange_formwindow GTest::gtest GTest::gtest_main
                      oleacc ole32 oleaut32 version)
target_include_directories(window_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(window_tests PRIVATE
  ORDFANGE_PROGRAM="$<TARGET_FILE:ordfange>"
  ORDFANGE_VERSION="${PROJECT_VERSION}"
  ORDFANGE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  ORDFANGE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  ORDFANGE_VERSION_QUAD="${ORDFANGE_VERSION_QUAD_DOTS}")
add_dependencies(window_tests ordfange)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME win.window_tests
           COMMAND ${Python3_EXECUTABLE} ${ORDFANGE_WINERUN} --timeout 240
                   $<TARGET_FILE:window_tests> --gtest_brief=1)
  set_tests_properties(win.window_tests PROPERTIES TIMEOUT 300 LABELS wine
                       ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}")
endif()

# The end-to-end scenarios of the Windows program under Wine.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/CMakeLists.txt)
  add_subdirectory(e2e/wine)
endif()
