# GoogleTest built with the project's own compiler from Debian's sources, for
# the builds that cannot link the system's copy (em++, the Windows cross
# compilers): the targets GTest::gtest and GTest::gtest_main, without GoogleMock.
set(ORDFANGE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build with the project's compiler")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${ORDFANGE_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
