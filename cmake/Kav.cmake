# Shared build helpers.

# The assembled game folder: the data paths of the programs are relative to Bin/.
set(KAV_GAME_DIR ${CMAKE_BINARY_DIR}/game CACHE INTERNAL "")
file(MAKE_DIRECTORY ${KAV_GAME_DIR})

find_package(PkgConfig REQUIRED)
# Linked by each target that includes their headers, so one global target each.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)

# kav_game_program(target folder): the executable lands in game/<folder>.
function(kav_game_program target folder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAV_GAME_DIR}/${folder})
endfunction()

# kav_test(name SOURCES ... LIBS ... [DISPLAY] [GL])
# A GoogleTest program run by CTest headless: offscreen video, dummy audio.
# DISPLAY runs it under xvfb-run (editor windows). GL marks a program that opens
# a GL context: Mesa unloads its drivers before the leak check runs, which makes
# their allocations unreadable leaks, so leak checking is off there.
function(kav_test name)
  cmake_parse_arguments(T "DISPLAY;GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KAV_GAME_DIR="${KAV_GAME_DIR}" KAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(T_GL OR T_DISPLAY)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(T_DISPLAY)
    add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
