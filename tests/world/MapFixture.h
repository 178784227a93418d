#pragma once
// Map folders for tests and benchmarks, written into a fresh temporary game
// folder that is removed again with the fixture.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapwrite/MapWrite.h"
#include "world/Map.h"
#include "world/MapObjects.h"

struct TWorld;

// An upright box face spanning x0..x1 and height z0..z1 at depth y.
TMeshFace WallFace(double x0, double x1, double y, double z0, double z1);

// A solid wall x0..x1 over the whole height of the map, from two triangles,
// built in memory (no files).
T3DObject WallObject(int32_t x0, int32_t x1);

class MapFixture {
 public:
  MapFixture();
  ~MapFixture();
  MapFixture(const MapFixture&) = delete;
  MapFixture& operator=(const MapFixture&) = delete;

  // The game folder that stands in for "..".
  const std::string& Root() const { return root_; }
  // Points the world's data paths at this folder.
  void Use(TWorld& world) const;

  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;

  void WriteGrid(const std::string& map, const TMapGrid& grid) const;
  void WriteIni(const std::string& map, const std::string& text) const;
  void WriteObject(const std::string& name, const std::vector<TMeshFace>& faces,
                   const std::vector<TObstacleTriangle>& triangles) const;

  // A complete small map: a grid with a pond, "map.ini" with sky, terrain,
  // ambient colour, two spawn points, two waypoints and one object "Crate"
  // (a mesh of two faces and two obstacle triangles) at (1000, 500).
  void WriteSampleMap(const std::string& map) const;
  // A plain grid with one solid block "Block" at x 1900..2100, y 900..1100.
  void WriteBlockMap(const std::string& map) const;
  // A map of the size of a real one: objects objects of a few kinds, 32
  // spawn points, waypoints, all 16 power-ups and 8 lights.
  void WriteFullMap(const std::string& map, int32_t objects = 60, int32_t waypoints = 150) const;
  // The 114 water animation frames "Texture/Water/Effect/wfx0001.bmp".. as
  // small 32 x 32 BMP files (blue rising with the frame number).
  void WriteWaterFrames() const;

 private:
  std::string root_;
};
