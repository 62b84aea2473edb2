# 64-bit Windows; the tests run its programs under Wine (scripts/wine-run, tests/CMakeLists.txt).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSALY_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
