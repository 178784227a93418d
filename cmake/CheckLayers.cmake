# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Fails when a source file includes a header across the layers:
# platform <- media <- world <- render <- client; net beside client on world;
# editor on platform and media only; plugin on nothing of the project.
# Each offending include is named by file and line.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Included names each layer must not use, as regular expressions, with a word
# for the message. Library patterns match <...> and "..." names alike.
set(sdl "^SDL2?/|^SDL[A-Za-z0-9_]*\\.h$")
set(gl "^(epoxy|GL|GLES[0-9]*|EGL|KHR)/")
set(qt "^Q[A-Z][A-Za-z0-9]*(\\.h)?$|^Qt[A-Za-z0-9]*/")
set(asio "^asio(\\.hpp)?$|^asio/|^boost/asio")
set(curl "^curl/")

set(rules_world
  "${sdl}" "SDL" "${gl}" "GL" "${qt}" "Qt" "${asio}" "Asio" "${curl}" "curl"
  "^(media|render|client|net|editor|plugin|tools)/" "a layer above the world"
  "^platform/(gl|sound|input)/" "a device the world reaches only through its services")
set(rules_media "^(world|render|client|net|editor|plugin|tools)/" "a layer above media")
set(rules_platform "^(media|world|render|client|net|editor|plugin|tools)/" "a layer above platform")
set(rules_render "^(client|net|editor|plugin|tools)/" "a layer above render")
set(rules_net "^(editor|plugin|tools)/" "another program")
set(rules_client "^(editor|plugin|tools)/" "another program")
set(rules_editor "^(world|render|client|net|plugin|tools)/" "a layer the editor does not use")
set(rules_plugin "^(platform|media|world|render|client|net|editor|tools)/" "the project (the plug-in stands alone)")

set(violations "")
set(checked 0)
foreach(layer platform media world render client net editor plugin)
  if(NOT IS_DIRECTORY "${ROOT}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.inl"
       "${ROOT}/${layer}/*.c" "${ROOT}/${layer}/*.cc" "${ROOT}/${layer}/*.cpp")
  list(SORT sources)
  set(rules ${rules_${layer}})
  list(LENGTH rules rule_count)
  math(EXPR last "${rule_count} - 1")
  foreach(file IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH rel "${ROOT}" "${file}")
    get_filename_component(dir "${file}" DIRECTORY)
    # Lines as a list: neutralise the characters that CMake lists treat specially.
    file(READ "${file}" text)
    if(NOT text MATCHES "include")
      continue()
    endif()
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(name "${CMAKE_MATCH_2}")
      set(shown "${CMAKE_MATCH_1}${name}")
      if(CMAKE_MATCH_1 STREQUAL "<")
        string(APPEND shown ">")
      else()
        string(APPEND shown "\"")
      endif()
      # A relative name ("../world/x.h") counts as the project path it reaches.
      if(name MATCHES "^\\.\\.?/")
        get_filename_component(target "${dir}/${name}" ABSOLUTE)
        string(FIND "${target}" "${ROOT}/" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH name "${ROOT}" "${target}")
        endif()
      endif()
      foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET rules ${i} pattern)
        list(GET rules ${j} what)
        if(name MATCHES "${pattern}")
          list(APPEND violations "${rel}:${n}: ${layer}/ must not include ${shown} (${what})")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n" report)
  message(FATAL_ERROR "${count} include(s) across the layers:\n${report}")
endif()
message(STATUS "layers: ${checked} files, no include across the layers")
