# The renderer's fixture library, shared by its tests, the frame card and the benchmark.
include(${CMAKE_SOURCE_DIR}/tests/world/MapFixture.cmake)
if(NOT TARGET render_fixture)
  add_library(render_fixture STATIC ${CMAKE_SOURCE_DIR}/tests/render/RenderFixture.cpp)
  target_include_directories(render_fixture PUBLIC ${CMAKE_SOURCE_DIR}/tests/render)
  target_link_libraries(render_fixture PUBLIC kav_render world_fixture kav_world kav_media kav_gl kav_os PRIVATE kav_base)
endif()
