# Cross-builds 64-bit Windows programs with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the variant with POSIX threads, which
# std::thread needs):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(panel_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${panel_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${panel_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${panel_mingw_triplet}-windres)

# Libraries and headers come from the cross toolchain's own tree only;
# programs that run during the build (and the tests' helpers) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${panel_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
