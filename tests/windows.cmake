# The tests of the Windows build. GoogleTest is built from Debian's sources
# with the cross compiler. The tests are built for both architectures and run
# under Wine: the 64-bit build under wine64, the 32-bit build (the program
# that ships) under the 32-bit Wine, which this kind of machine runs only
# through qemu-user. scripts/winerun.py gives every run a fresh Wine prefix
# and bounds it in time.
include(${CMAKE_CURRENT_LIST_DIR}/googletest_from_sources.cmake)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORDFANGE_WINERUN ${PROJECT_SOURCE_DIR}/scripts/winerun.py)
# Every test run under Wine starts from a copy of one prefix set up on first
# use (scripts/test-windows.sh removes it, so each full run sets it up anew).
# Tests under Wine: set_tests_properties(... ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}").
set(ORDFANGE_WINE_ENVIRONMENT "WINERUN_TEMPLATE=${PROJECT_BINARY_DIR}/wine-template")
# How winerun.py is told the build's architecture: --wine32 for the 32-bit one.
set(ORDFANGE_WINERUN_OPTIONS)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The library preloaded into the emulated 32-bit Wine (see winerun.py), a
  # Linux i386 library built with the machine's own compiler and linker.
  # Without headers it needs no 32-bit C library files.
  find_program(ORDFANGE_HOST_CC NAMES gcc cc REQUIRED)
  find_program(ORDFANGE_HOST_LD NAMES ld REQUIRED)
  set(preload_source ${CMAKE_CURRENT_SOURCE_DIR}/wine32/noreplace.c)
  set(preload ${CMAKE_CURRENT_BINARY_DIR}/wine32/noreplace.so)
  if(preload MATCHES ",")
    message(FATAL_ERROR "The build folder's path must hold no comma (qemu splits its settings at commas): ${preload}")
  endif()
  set(preload_flags -m32 -O2 -fPIC -fno-stack-protector -Wall -Wextra)
  if(ORDFANGE_WERROR)
    list(APPEND preload_flags -Werror)
  endif()
  add_custom_command(
    OUTPUT ${preload}
    COMMAND ${ORDFANGE_HOST_CC} ${preload_flags} -c ${preload_source} -o noreplace.o
    COMMAND ${ORDFANGE_HOST_LD} -m elf_i386 -shared noreplace.o -o noreplace.so
    DEPENDS ${preload_source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/wine32
    COMMENT "Building the preload library for the 32-bit Wine"
    VERBATIM)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/wine32)
  add_custom_target(wine32_preload ALL DEPENDS ${preload})
  list(APPEND ORDFANGE_WINE_ENVIRONMENT "ORDFANGE_WINE32_PRELOAD=${preload}")
  set(ORDFANGE_WINERUN_OPTIONS --wine32)
endif()

# The tests of the core, the layouts and the window logic, which need no
# platform, and the Windows platform's own, each run under Wine.
add_executable(core_tests ${ORDFANGE_CORE_TEST_SOURCES})
target_link_libraries(core_tests PRIVATE ordfange_windowlogic GTest::gtest GTest::gtest_main)
add_executable(platform_tests
  unit/browserliststore_test.cpp
  unit/directoryliststore_win32_test.cpp
  unit/liststore_contract_test.cpp
  unit/playerlists_win32_test.cpp
)
target_link_libraries(platform_tests PRIVATE ordfange_windowlogic ordfange_platform ordfange_browserstore
                      GTest::gtest GTest::gtest_main)
foreach(tests IN ITEMS core_tests platform_tests)
  target_include_directories(${tests} PRIVATE support)
  # Wine shows the build machine's folders under a drive of their own.
  target_compile_definitions(${tests} PRIVATE ORDFANGE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  add_test(NAME win.${tests}
           COMMAND ${Python3_EXECUTABLE} ${ORDFANGE_WINERUN} ${ORDFANGE_WINERUN_OPTIONS} --timeout 240
                   $<TARGET_FILE:${tests}> --gtest_brief=1)
  set_tests_properties(win.${tests} PROPERTIES TIMEOUT 400 LABELS wine
                       ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}")
endforeach()

if(NOT ORDFANGE_FRONTEND STREQUAL "win32")
  return()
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
add_test(NAME win.window_tests
         COMMAND ${Python3_EXECUTABLE} ${ORDFANGE_WINERUN} ${ORDFANGE_WINERUN_OPTIONS} --timeout 240
                 $<TARGET_FILE:window_tests> --gtest_brief=1)
set_tests_properties(win.window_tests PROPERTIES TIMEOUT 400 LABELS wine
                     ENVIRONMENT "${ORDFANGE_WINE_ENVIRONMENT}")

# The end-to-end scenarios of the Windows program under Wine.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine/CMakeLists.txt)
  add_subdirectory(e2e/wine)
endif()
