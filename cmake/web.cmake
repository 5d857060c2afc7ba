# The browser build (preset `web`, Emscripten's toolchain): SDL2, SDL2_image and SDL2_mixer built
# for the web by scripts/web into KK_WEB_SDL_PREFIX, nlohmann-json's headers from the system, no
# libcurl (the browser's fetch), no libpng (SDL2_image's own decoder reads the checked pictures),
# no threads, no tests. kk_web_site() lays out the page, its script, WebAssembly and data in
# build/web/site/, each file beside its gzip copy.
set(KK_WEB_SDL_PREFIX "${CMAKE_SOURCE_DIR}/build/web-sdl/prefix" CACHE PATH
    "Where scripts/web installed SDL2, SDL2_image and SDL2_mixer built for the web")
foreach(lib SDL2 SDL2_image SDL2_mixer)
  if(NOT EXISTS ${KK_WEB_SDL_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "${KK_WEB_SDL_PREFIX}/lib/lib${lib}.a is missing: scripts/web builds it")
  endif()
endforeach()
set(KK_BUILD_TESTS OFF CACHE BOOL "" FORCE)

# SDL from the prefix, under the names the rest of the build links.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KK_WEB_SDL_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${KK_WEB_SDL_PREFIX}/lib/libSDL2_mixer.a;${KK_WEB_SDL_PREFIX}/lib/libSDL2_image.a;${KK_WEB_SDL_PREFIX}/lib/libSDL2.a")
add_library(PkgConfig::KK_PNG INTERFACE IMPORTED)
add_library(PkgConfig::KK_ZLIB INTERFACE IMPORTED)  # no zlib: the prepared masks are not read
add_library(PkgConfig::KK_CURL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
# nlohmann-json is headers only; the system's folder holds other headers too, so only a link to
# its own folder is put on the include path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json3-dev is missing (scripts/setup installs it)")
endif()
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/web-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)

# This standard library keeps the coroutines under <experimental/coroutine> (platform/time/
# coroutine.h takes them from there) and clang says so once a file.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(KK_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/platform/backends/web/page)

# kk_web_site(TARGET): TARGET linked for the browser with the scenes, sounds and art packed into
# its data file, and the site folder made from it and the page.
function(kk_web_site target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=ccall"
    --pre-js ${KK_WEB_PAGE}/pre.js
    --js-library ${KK_WEB_PAGE}/library.js
    "--preload-file=${CMAKE_BINARY_DIR}/art@/art"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets/scenes@/assets/scenes"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets/sound@/assets/sound")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KK_WEB_PAGE}/pre.js ${KK_WEB_PAGE}/library.js)
  add_dependencies(${target} kk_icon)  # the home screen's icon
  set(site ${CMAKE_BINARY_DIR}/site)
  set(files ${target}.js ${target}.wasm ${target}.data)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${files} ${KK_WEB_PAGE}/index.html ${KK_WEB_PAGE}/manifest.webmanifest ${site}/
    COMMAND ${CMAKE_COMMAND} -E copy ${KK_ICON} ${site}/icon.png
    COMMAND sh -c "cd \"$0\" && for f in *.html *.js *.wasm *.data *.webmanifest; do gzip -9 -n -k -f \"$f\"; done" ${site}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Laying out the site in ${site}"
    VERBATIM)
endfunction()
