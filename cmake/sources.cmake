# The sources of the engine and the game and the warnings they build with, the same for the
# native build (CMakeLists.txt) and the browser's (src/platform/backend/web/web.cmake).
set(COALSIDE_SRC "${CMAKE_CURRENT_SOURCE_DIR}/src")

# The engine: everything under src/platform but the two windows' backends, and but the halves
# of the store and the HTTP client that the system's SQLite and libcurl do (the browser's
# storage and fetch do them in backend/web), with the loader that opens libcurl and SDL's
# libraries while the game runs.
file(GLOB_RECURSE COALSIDE_ENGINE_SOURCES CONFIGURE_DEPENDS "${COALSIDE_SRC}/platform/*.cpp")
list(FILTER COALSIDE_ENGINE_SOURCES EXCLUDE REGEX "src/platform/backend/(sdl|web)/")
set(COALSIDE_NATIVE_ENGINE_SOURCES "${COALSIDE_SRC}/platform/store/store.cpp"
  "${COALSIDE_SRC}/platform/net/http.cpp" "${COALSIDE_SRC}/platform/net/curl_library.cpp"
  "${COALSIDE_SRC}/platform/sys/shared_library.cpp")
list(REMOVE_ITEM COALSIDE_ENGINE_SOURCES ${COALSIDE_NATIVE_ENGINE_SOURCES})

# The game, with the command line, the runner and the bot; main() and each build's window
# (app/windowed.cpp, app/windowed_web.cpp) are the builds' own.
file(GLOB_RECURSE COALSIDE_GAME_SOURCES CONFIGURE_DEPENDS "${COALSIDE_SRC}/level/*.cpp"
  "${COALSIDE_SRC}/customers/*.cpp" "${COALSIDE_SRC}/kitchen/*.cpp"
  "${COALSIDE_SRC}/frontend/*.cpp" "${COALSIDE_SRC}/ads/*.cpp" "${COALSIDE_SRC}/services/*.cpp"
  "${COALSIDE_SRC}/app/*.cpp")
list(FILTER COALSIDE_GAME_SOURCES EXCLUDE REGEX "src/app/(main|windowed|windowed_web)\\.cpp$")

# The warnings of the game's own code, errors with COALSIDE_WERROR.
function(coalside_warnings target scope)
  target_compile_options(${target} ${scope} -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(COALSIDE_WERROR)
    target_compile_options(${target} ${scope} -Werror)
  endif()
endfunction()
