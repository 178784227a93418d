# The fake game server, the match script, the rig and the fuzz entry points,
# shared by the tests, the fuzz programs and the benchmarks.
include(${CMAKE_SOURCE_DIR}/tests/world/MapFixture.cmake)
if(NOT TARGET net_fixture)
  add_library(net_fixture STATIC
    ${CMAKE_SOURCE_DIR}/tests/net/FakeServer.cpp
    ${CMAKE_SOURCE_DIR}/tests/net/NetRig.cpp
    ${CMAKE_SOURCE_DIR}/tests/net/Script.cpp
    ${CMAKE_SOURCE_DIR}/tests/net/Fuzz.cpp)
  target_include_directories(net_fixture PUBLIC ${CMAKE_SOURCE_DIR}/tests/net)
  target_link_libraries(net_fixture PUBLIC kav_net kav_world world_fixture PRIVATE kav_base kav_os)
endif()
