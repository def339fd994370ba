# What both Windows toolchain files share: Debian's mingw-w64 compilers for
# ORDFANGE_MINGW_TRIPLET, set by the file that includes this one. The -posix
# compilers are named on purpose: the thread model matters to the C++ runtime
# (the -win32 variant lacks std::thread), and installing that variant switches
# the plain names to it.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ORDFANGE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORDFANGE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORDFANGE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORDFANGE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
