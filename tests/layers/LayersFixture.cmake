# cmake -DCHECKER=CheckLayers.cmake -DWORK=<scratch folder> -P LayersFixture.cmake
# Each case is a tiny tree with at most one include across the layers; the
# checker must pass the clean tree and fail each other naming file and line.
cmake_minimum_required(VERSION 3.25)

set(failures "")

# expect: the "file:line" the report must name; empty when the tree must pass.
function(layer_case name file text expect)
  set(tree "${WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "${text}")
  # A file of another layer that is fine, so no tree is trivially empty.
  file(WRITE "${tree}/client/Ok.cpp" "#include <SDL.h>\n#include \"world/World.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE_RECURSE "${tree}")
  if(expect STREQUAL "")
    if(NOT rc EQUAL 0)
      set(failures "${failures}${name}: a clean tree failed:\n${out}\n" PARENT_SCOPE)
    endif()
    return()
  endif()
  string(REGEX MATCHALL "[^ \n]+:[0-9]+: " named "${out}")
  if(rc EQUAL 0)
    set(failures "${failures}${name}: passed, expected a report of ${expect}\n" PARENT_SCOPE)
  elseif(NOT named STREQUAL "${expect}: ")
    set(failures "${failures}${name}: expected only ${expect} in the report:\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

layer_case(clean world/Map.cpp
  "#include \"world/Map.h\"\n#include \"platform/os/Paths.h\"\n#include <vector>\n// #include <SDL.h>\n" "")
layer_case(world_sdl world/Tick.cpp "#include \"world/Tick.h\"\n\n#include <SDL.h>\n" world/Tick.cpp:3)
layer_case(world_gl world/Draw.h "#pragma once\n#  include <epoxy/gl.h>\n" world/Draw.h:2)
layer_case(world_media world/Sub/Deep.cpp "int x[2]; // [ unbalanced\n#include \"media/QuadD3D.h\"\n"
  world/Sub/Deep.cpp:2)
layer_case(world_relative world/Rel.cpp "#include \"../client/Client.h\"\n" world/Rel.cpp:1)
layer_case(world_qt world/Ui.cpp "#include <QWidget>\n" world/Ui.cpp:1)
layer_case(world_asio world/Net.cpp "#include <asio.hpp>\n" world/Net.cpp:1)
layer_case(media_world media/Font.cpp "#include \"media/Font.h\"\n#include \"world/World.h\"\n" media/Font.cpp:2)
layer_case(platform_media platform/os/Paths.cpp "#include \"media/ArchiveUnit.h\"\n" platform/os/Paths.cpp:1)
layer_case(render_client render/Hud.cpp "#include \"client/Client.h\"\n" render/Hud.cpp:1)
layer_case(editor_world editor/Doc.cpp "#include \"world/Map.h\"\n" editor/Doc.cpp:1)
layer_case(plugin_project plugin/warden.cpp "#include \"warden.h\"\n#include \"platform/base/Bytes.h\"\n"
  plugin/warden.cpp:2)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "layers fixture: every case as expected")
