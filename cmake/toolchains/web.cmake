# The browser build's toolchain: Debian's Emscripten (package emscripten; scripts/web installs it).
set(KK_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${KK_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "Emscripten is not installed (scripts/web installs Debian's emscripten)")
endif()
include(${KK_EMSCRIPTEN_TOOLCHAIN})
