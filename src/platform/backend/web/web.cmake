# The game in a browser, built with em++ (Emscripten's CMake toolchain): the engine and the game
# as in the native build, with the browser backend in place of SDL and with the store and the
# HTTP client filled by the browser's storage and fetch in place of SQLite and libcurl.
# The page (index.html, .js, .wasm, .data) goes to COALSIDE_WEB_OUT.
set(COALSIDE_WEB_OUT "${CMAKE_CURRENT_SOURCE_DIR}/build-web" CACHE PATH "Where the page goes")
set(WEB_DIR "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backend/web")

# Header-only libraries from the system, without the rest of /usr/include; and zlib's header,
# whose crc32 the page gets from web_crc32.cpp (Emscripten's zlib would be downloaded).
set(WEB_INCLUDE "${CMAKE_CURRENT_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
foreach(dir nlohmann tweeny zlib.h zconf.h)
  if(NOT EXISTS "${WEB_INCLUDE}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${WEB_INCLUDE}/${dir}" SYMBOLIC)
  endif()
endforeach()

# The engine and the game of the native build (cmake/sources.cmake) with this backend.
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS "${WEB_DIR}/*.cpp")
set(WEB_SOURCES ${COALSIDE_ENGINE_SOURCES} ${WEB_BACKEND_SOURCES} ${COALSIDE_GAME_SOURCES}
  src/app/windowed_web.cpp src/app/main.cpp)

set(WEB_LIBRARIES web_render.js web_input.js web_audio.js web_store.js web_fetch.js web_page.js)
# What the page calls into: fetch's answers, and the dump and HTTP calls the page's tests use.
set(WEB_EXPORTS _main _malloc _free _web_http_arrived _coalside_web_dump _coalside_web_http_get
  _coalside_web_http_result)
list(JOIN WEB_EXPORTS "," WEB_EXPORTS)
set(WEB_LINK_FLAGS -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,ccall]
  -sEXPORTED_FUNCTIONS=[${WEB_EXPORTS}] -sENVIRONMENT=web -sFILESYSTEM=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sMINIFY_HTML=0 --use-preload-plugins
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "--exclude-file=${CMAKE_CURRENT_SOURCE_DIR}/assets/art/src"
  "--shell-file=${WEB_DIR}/shell.html")
foreach(lib ${WEB_LIBRARIES})
  list(APPEND WEB_LINK_FLAGS "--js-library=${WEB_DIR}/${lib}")
endforeach()

# The bench build: the autoplay bot plays in the page, waiting for its frames (bench/web/).
# Only the calls from main down to the bot's wait are made able to pause: the frames the bench
# measures run the shipped build's code, not code slowed for pausing.
# (A name that inlining took away only warns.)
option(COALSIDE_WEB_BENCH "Build the page for bench/web/frames.mjs" OFF)
if(COALSIDE_WEB_BENCH)
  set(WEB_BENCH_PAUSING main __main_argc_argv *RunMain* *RunWorld* *RunWindowed* *AutoplayBot*
    *KitchenHand* *InputHandDevice* "std::__2::function<bool.()>::operator()()*"
    "std::__2::__function::__value_func<bool.()>::operator()()*")
  list(JOIN WEB_BENCH_PAUSING "," WEB_BENCH_PAUSING)
  list(APPEND WEB_LINK_FLAGS -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_ONLY=[${WEB_BENCH_PAUSING}]")
endif()

add_executable(coalside ${WEB_SOURCES})
if(COALSIDE_WEB_BENCH)
  target_compile_definitions(coalside PRIVATE COALSIDE_WEB_BENCH=1)
endif()
target_include_directories(coalside PRIVATE src)
target_include_directories(coalside SYSTEM PRIVATE "${WEB_INCLUDE}")
target_compile_definitions(coalside PRIVATE COALSIDE_VERSION="${PROJECT_VERSION}")
target_compile_options(coalside PRIVATE "SHELL:-include ${WEB_DIR}/web_compat.hpp" -fexceptions
  -Wno-deprecated-experimental-coroutine)
coalside_warnings(coalside PRIVATE)
target_link_options(coalside PRIVATE ${WEB_LINK_FLAGS})
set_target_properties(coalside PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${COALSIDE_WEB_OUT}")
# The data file is made at link time, so a change of content links again.
file(GLOB_RECURSE WEB_DEPENDS CONFIGURE_DEPENDS assets/*)
list(FILTER WEB_DEPENDS EXCLUDE REGEX "assets/art/src/")
foreach(lib ${WEB_LIBRARIES} shell.html service_worker.js manifest.webmanifest)
  list(APPEND WEB_DEPENDS "${WEB_DIR}/${lib}")
endforeach()
set_property(TARGET coalside APPEND PROPERTY LINK_DEPENDS ${WEB_DEPENDS})
# The installable app: its manifest and icons, and the service worker that keeps this build
# (named by a hash of its files) for play without the network.
add_custom_command(TARGET coalside POST_BUILD
  COMMAND ${CMAKE_COMMAND} "-DSITE=${COALSIDE_WEB_OUT}" "-DWEB_DIR=${WEB_DIR}"
    -P "${WEB_DIR}/stamp_build.cmake"
  VERBATIM)
