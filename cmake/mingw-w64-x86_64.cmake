# Cross-build for 64-bit Windows with MinGW-w64 (posix threads), against the
# third-party prefix that scripts/windows.sh builds. Tests run under Wine.
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_host x86_64-w64-mingw32)

# The posix-threads variant, so that std::thread and std::mutex exist.
set(CMAKE_C_COMPILER ${_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_host}-g++-posix)
set(CMAKE_RC_COMPILER ${_host}-windres)

if(NOT CUBRELWEN_WINPREFIX)
  if(DEFINED ENV{CUBRELWEN_WINCACHE})
    set(CUBRELWEN_WINPREFIX $ENV{CUBRELWEN_WINCACHE}/${_host})
  else()
    set(CUBRELWEN_WINPREFIX $ENV{HOME}/.cache/cubrelwen-windows/${_host})
  endif()
endif()
set(CUBRELWEN_WINPREFIX ${CUBRELWEN_WINPREFIX} CACHE PATH
    "Prefix of the third-party libraries built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CUBRELWEN_WINPREFIX)

# Headers, libraries and packages from the prefix and the MinGW sysroot only;
# programs (pkg-config, the code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH ${CUBRELWEN_WINPREFIX} /usr/${_host})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} ${CUBRELWEN_WINPREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under Wine, in the Wine prefix of the test run; the
# Tcl/Tk DLLs are found in the third-party prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh ${CUBRELWEN_WINPREFIX}/bin)
