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
# Every case is its own CTest entry, "<program>.<Suite>.<Case>", so a failure
# names its test. DISPLAY runs it on a private Xvfb display (editor windows).
# GL marks a program that opens a GL context: Mesa unloads its drivers before
# the leak check runs, which makes their allocations unreadable leaks, so leak
# checking is off there.
include(GoogleTest)
function(kav_test name)
  cmake_parse_arguments(T "DISPLAY;GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KAV_GAME_DIR="${KAV_GAME_DIR}" KAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(T_GL OR T_DISPLAY)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # The cases are listed by running the program when CTest starts (running a
  # sanitised program at build time would slow every build). CMake 3.25 gives
  # that run no environment, and a list-valued ENVIRONMENT property does not
  # survive its way into the discovered tests, so the program is started
  # through a launcher that sets the environment, for the listing and for each
  # case alike (each test's command line shows it).
  set(launcher ${CMAKE_COMMAND} -E env ${env})
  if(T_DISPLAY)
    list(APPEND launcher ${CMAKE_SOURCE_DIR}/tests/xvfb.sh)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
