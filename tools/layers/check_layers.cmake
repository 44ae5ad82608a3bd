# The engine's layers, bottom to top. A file of src/platform may include its own layer and the
# ones below it, never one above: run as `cmake -DSOURCE_DIR=<repo> -P check_layers.cmake`
# (CTest runs it as EngineLayersLookOnlyDown). backend/sdl, the window, is the top layer of its
# own; the rest of backend/ is the device contract and the headless devices.
set(LAYERS sys time core tween data backend input render audio ui physics fx store net ads
    backend/sdl backend/web)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<the repository>")
endif()
set(root "${SOURCE_DIR}/src/platform")

# The layer of a path under src/platform ("render/camera.hpp" -> render).
function(layer_of relative out)
  if(relative MATCHES "^backend/(sdl|web)/")
    set(${out} "backend/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.hpp" "${root}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
  layer_of("${file}" from)
  list(FIND LAYERS "${from}" fromRank)
  if(fromRank LESS 0)
    string(APPEND faults "\n  ${file}: its folder is in no layer")
    continue()
  endif()
  file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"platform/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"platform/([^\"]+)\".*" "\\1" target "${line}")
    layer_of("${target}" to)
    list(FIND LAYERS "${to}" toRank)
    if(toRank GREATER fromRank)
      string(APPEND faults "\n  ${file} (${from}) includes ${target} (${to}, a layer above)")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "engine layers: an include reaches up${faults}")
endif()
list(LENGTH files count)
message(STATUS "engine layers: ${count} files look only down")
