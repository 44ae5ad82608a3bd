# Runs check_layers.cmake on small trees, one case a row, each with its README's tables and a
# few files, and fails when the check's verdict is not the one expected.
# Run as `cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P test_check_layers.cmake`.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<the repository> -DWORK_DIR=<a scratch folder>")
endif()

set(engineTable "| Layer | Holds | Uses (besides sys) |
|---|---|---|
| `sys/` | log | — |
| `core/` | objects | — |
| `input/` | keys | core |
| `backend/sdl/` | window | core, input |
")
set(gameTable "| Game folder | Holds | Uses (besides the engine) |
|---|---|---|
| `services/` | shared | — |
| `kitchen/` | cooking | services |
| `level/` | the controller | services, kitchen |
| `app/` | main | services, kitchen, level, backend/sdl |
")
set(upTable "| Reaching up from | Header | Why |
|---|---|---|
| `kitchen/` | `level/main_script.hpp` | the controller's singleton |
")

# Every case: its name, what the check must say (a piece of its output), then files as
# path=first line pairs laid over the base tree below.
set(base
  "platform/sys/log.hpp=// log"
  "platform/core/world.hpp=#include \"platform/sys/log.hpp\""
  "platform/input/input.hpp=#include \"platform/core/world.hpp\""
  "platform/backend/sdl/sdl_app.hpp=#include \"platform/input/input.hpp\""
  "services/sound.hpp=#include \"platform/input/input.hpp\""
  "level/main_script.hpp=#include \"kitchen/grill.hpp\""
  "kitchen/grill.hpp=#include \"level/main_script.hpp\""
  "app/main.cpp=#include \"platform/backend/sdl/sdl_app.hpp\"")
set(cases
  "clean tree|keep to the README's tables"
  "engine reaching up|core/world.cpp (core/) includes platform/input/input.hpp|platform/core/world.cpp=#include \"platform/input/input.hpp\""
  "engine including the game|core/world.cpp (core/) includes level/main_script.hpp|platform/core/world.cpp=#include \"level/main_script.hpp\""
  "service reaching up|services/sound.cpp (services/) includes level/main_script.hpp|services/sound.cpp=#include \"level/main_script.hpp\""
  "unlisted header of a listed folder|kitchen/grill.hpp (kitchen/) includes level/pause.hpp|kitchen/grill.hpp=#include \"level/pause.hpp\""
  "game opening the window|level/x.cpp (level/) includes platform/backend/sdl/sdl_app.hpp|level/x.cpp=#include \"platform/backend/sdl/sdl_app.hpp\""
  "folder in no row|ads/ is in no row of the README's game table|ads/ad.cpp=// advert"
  "stale exception|kitchen -> level/main_script.hpp: reaching up is listed, but no file does it|kitchen/grill.hpp=// grill")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name expected)
  set(tree "${WORK_DIR}/${name}")
  string(REPLACE " " "_" tree "${tree}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/README.md" "# Tree\n\n${engineTable}\n${gameTable}\n${upTable}")
  foreach(entry IN LISTS base fields)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} path)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 line)
    file(WRITE "${tree}/src/${path}" "${line}\n")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/tools/layers/check_layers.cmake
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  string(FIND "${flat}" "${expected}" found)
  if(found LESS 0)
    string(APPEND failures "\n  ${name}: expected \"${expected}\", got:\n${out}")
  elseif(name STREQUAL "clean tree" AND NOT status EQUAL 0)
    string(APPEND failures "\n  ${name}: failed:\n${out}")
  elseif(NOT name STREQUAL "clean tree" AND status EQUAL 0)
    string(APPEND failures "\n  ${name}: passed, but should fail")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the layer check misjudged${failures}")
endif()
list(LENGTH cases count)
message(STATUS "the layer check judged its ${count} trees right")
