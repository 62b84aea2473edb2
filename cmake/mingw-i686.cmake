# 32-bit Windows: built and linked only, since 32-bit Wine cannot run on the build machines.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TESSALY_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
