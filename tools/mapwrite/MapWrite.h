#pragma once
// Writers of the object files a map loads: the mesh "shape.dxf" and the
// obstacle triangles "collision.shpe". Shared by the data generator and the
// test fixtures, so both write what the loader reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One 3DFACE: four corners x, y, z in the mesh file's own coordinates.
struct TMeshFace {
  std::array<std::array<double, 3>, 4> Corners;
};

// x1, y1, x2, y2, x3, y3 in model space (50 pixels per model unit).
using TObstacleTriangle = std::array<int32_t, 6>;

// A "shape.dxf" holding the faces at the line positions the loader reads.
std::string DxfText(const std::vector<TMeshFace>& faces);
// A "collision.shpe" with the triangles.
std::string CollisionText(const std::vector<TObstacleTriangle>& triangles);
