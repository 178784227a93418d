# cmake -DGAME=<game folder> -DWORK=<scratch folder> -DFROM=bin|outside [-DMATCH=<map>] -P RunGameCopy.cmake
# Plays kav3 from a fresh copy of the game folder, so a test never changes the
# folder a user plays from (the game rewrites Config/user.ini and optver.reg).
# FROM=outside starts it from the folder above the copy, as a desktop launcher
# or a shell elsewhere would: it must find its data all the same.
# The environment (offscreen video, ticks before closing, a hooked local
# match) comes from CTest. With MATCH the hooked match on that map must start
# once the map is in the game folder; before that it is not asked for.
cmake_minimum_required(VERSION 3.25)

string(RANDOM LENGTH 10 id)
set(run "${WORK}/run-${id}")
file(REMOVE_RECURSE "${run}")
file(MAKE_DIRECTORY "${run}/home")
file(COPY "${GAME}/" DESTINATION "${run}/game")
# A first start: no settings of earlier players.
file(REMOVE "${run}/game/Config/user.ini")

set(user_files "${GAME}/Config/user.ini" "${GAME}/Config/optver.reg" "${GAME}/Config/config.dat")
function(fingerprint out)
  set(all "")
  foreach(f IN LISTS user_files)
    if(EXISTS "${f}")
      file(SHA256 "${f}" h)
      string(APPEND all "${f}=${h} ")
    else()
      string(APPEND all "${f}=none ")
    endif()
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()
fingerprint(before)

if(FROM STREQUAL "outside")
  set(folder "${run}")
else()
  set(folder "${run}/game/Bin")
endif()
set(ENV{HOME} "${run}/home")
execute_process(COMMAND "${run}/game/Bin/kav3" WORKING_DIRECTORY "${folder}" TIMEOUT 50
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")

set(faults "")
if(NOT rc STREQUAL "0")
  string(APPEND faults "kav3 ended with ${rc}\n")
endif()
if(DEFINED MATCH)
  if(EXISTS "${GAME}/Maps/${MATCH}/map.kav3")
    if(NOT out MATCHES "kav3: local match on ${MATCH} with")
      string(APPEND faults "the hooked local match on ${MATCH} did not start\n")
    endif()
  else()
    message("(${GAME}/Maps/${MATCH} is not built yet: the match is not checked)")
  endif()
endif()
if(out MATCHES "configure the game")
  string(APPEND faults "kav3 did not find its settings from ${folder}\n")
endif()
set(written "${run}/game/Config/user.ini")
if(NOT EXISTS "${written}")
  string(APPEND faults "kav3 did not write ${written} on closing\n")
else()
  file(READ "${written}" text)
  if(NOT text MATCHES "\\[Player\\]")
    string(APPEND faults "${written} has no [Player] section\n")
  endif()
endif()
fingerprint(after)
if(NOT before STREQUAL after)
  string(APPEND faults "the game folder ${GAME} was changed\n")
endif()

if(faults)
  message(FATAL_ERROR "${faults}(the copy is kept in ${run})")
endif()
file(REMOVE_RECURSE "${run}")
