# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# so that std::thread works).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KKM_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KKM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KKM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KKM_MINGW_TRIPLE}-windres)

set(CMAKE_STRIP ${KKM_MINGW_TRIPLE}-strip)

# Libraries and packages for Windows come from MinGW's own tree and from
# what CMAKE_FIND_ROOT_PATH names besides (the Qt built for Windows).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KKM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
