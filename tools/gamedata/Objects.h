#pragma once
// The map objects the default maps place: mesh faces in model units (DXF x
// and z are the screen plane, y the height), obstacle triangles in model
// space at 50 px per unit, and the footprint the previews draw.
#include <string>
#include <vector>

#include "tools/gamedata/Canvas.h"
#include "tools/mapwrite/MapWrite.h"

namespace gamedata {

struct ObjectModel {
  std::vector<TMeshFace> Faces;
  std::vector<TObstacleTriangle> Triangles;
  std::vector<float> Footprint;  // x0, y0, x1, y1, ... in pixels at the default scale
  Rgb MapColor;
};

// Crate, Wall, Hut, Rock, Pillar, Canopy, Bridge; throws for another name.
ObjectModel ObjectOf(const std::string& name);

}  // namespace gamedata
