# The map fixture library, shared by the world tests and the benchmarks.
if(NOT TARGET world_fixture)
  add_library(world_fixture STATIC ${CMAKE_SOURCE_DIR}/tests/world/MapFixture.cpp)
  target_include_directories(world_fixture PUBLIC ${CMAKE_SOURCE_DIR}/tests/world)
  target_link_libraries(world_fixture PUBLIC kav_world kav_mapwrite PRIVATE kav_os)
endif()
