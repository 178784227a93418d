#include "MapFixture.h"
#include "world/Collision.h"

#include <memory>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <unistd.h>

#include "platform/base/Bytes.h"
#include "platform/os/IniFile.h"
#include "world/Collision.h"
#include "world/World.h"

namespace fs = std::filesystem;

TMeshFace WallFace(double x0, double x1, double y, double z0, double z1) {
  return TMeshFace{{{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}}};
}

MapFixture::MapFixture() {
  char tmpl[] = "/tmp/kavmapXXXXXX";
  const char* made = ::mkdtemp(tmpl);
  if (!made) throw std::runtime_error("no temporary folder");
  root_ = made;
}

MapFixture::~MapFixture() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void MapFixture::Use(TWorld& world) const { world.Services.DataRoot = root_; }

void MapFixture::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = fs::path(root_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string MapFixture::Read(const std::string& relative) const {
  std::ifstream f(fs::path(root_) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void MapFixture::WriteGrid(const std::string& map, const TMapGrid& grid) const {
  Write("Maps/" + map + "/map.kav3", EncodeMapGrid(grid));
}

void MapFixture::WriteIni(const std::string& map, const std::string& text) const {
  Write("Maps/" + map + "/map.ini", text);
}

void MapFixture::WriteObject(const std::string& name, const std::vector<TMeshFace>& faces,
                             const std::vector<TObstacleTriangle>& triangles) const {
  Write("Object/" + name + "/shape.dxf", DxfText(faces));
  Write("Object/" + name + "/collision.shpe", CollisionText(triangles));
}

namespace {

TMapGrid SampleGrid() {
  TMapGrid g{};
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      TMapCell& c = g[x][y];
      c.Color = 0x205080 + x + (y << 8);
      c.WaveAngle = -1;
      c.Vegetation = (x * 7 + y * 3) % 11 == 0 ? 1 + (x + y) % 3 : 0;
      if (x >= 40 && x < 60 && y >= 40 && y < 60) {
        c.Water = 1;
        c.Depth = 32 + (x - 40) * 10;
      }
    }
  return g;
}

}  // namespace

void MapFixture::WriteSampleMap(const std::string& map) const {
  WriteGrid(map, SampleGrid());
  WriteIni(map,
           "[Sky]\r\nname=sky_night.bmp\r\nvelocity_x=200\r\n"
           "[Texture]\r\nname=sand.bmp\r\n"
           "[Ambient]\r\nred=128\r\ngreen=128\r\nblue=160\r\n"
           "[SpawnPt_0]\r\nxpos=200\r\nypos=200\r\nteam=0\r\n"
           "[SpawnPt_1]\r\nxpos=3800\r\nypos=3800\r\nteam=1\r\n"
           "[WayPt_0]\r\nxpos=300\r\nypos=300\r\njoint0=1\r\n"
           "[WayPt_1]\r\nxpos=600\r\nypos=300\r\njoint0=0\r\n"
           "[Object_0]\r\nname=Crate\r\nxpos=1000\r\nypos=500\r\n");
  WriteObject("Crate", {WallFace(-1, 1, -1, 0, 2), WallFace(-1, 1, 1, 0, 2)},
              {{-50, -50, 50, -50, 50, 50}, {-50, -50, 50, 50, -50, 50}});
}

void MapFixture::WriteFullMap(const std::string& map, int32_t objects, int32_t waypoints) const {
  WriteGrid(map, SampleGrid());
  std::string ini =
      "[Sky]\r\nname=sky_cloudy.bmp\r\nvelocity_x=100\r\nvelocity_y=50\r\ncam_sensit=10\r\n"
      "[Texture]\r\nname=grass.bmp\r\n[Music]\r\nname=track1.ogg\r\n[Weather]\r\nstorm=1\r\n"
      "[Ambient]\r\nred=200\r\ngreen=200\r\nblue=255\r\nname=wind.ogg\r\n"
      "[RedFlagBase]\r\nxpos=300\r\nypos=300\r\n[BlueFlagBase]\r\nxpos=3700\r\nypos=3700\r\n";
  for (int32_t n = 0; n < 8; ++n)
    ini += "[Light_" + std::to_string(n) + "]\r\nname=lamp\r\nxpos=" + std::to_string(400 + 400 * n) +
           "\r\nypos=800\r\n";
  for (int32_t n = 0; n < kPowerUpSlots; ++n)
    ini += "[PowerUp_" + std::to_string(n) + "]\r\nxpos=" + std::to_string(200 + 200 * n) +
           "\r\nypos=2000\r\ntype=" + std::to_string(n % 6) + "\r\n";
  for (int32_t n = 0; n < 32; ++n)
    ini += "[SpawnPt_" + std::to_string(n) + "]\r\nxpos=" + std::to_string(100 + 120 * n) +
           "\r\nypos=" + std::to_string(3900 - 100 * n) + "\r\nteam=" + std::to_string(n % 3 - 1) + "\r\n";
  for (int32_t n = 0; n < waypoints; ++n) {
    ini += "[WayPt_" + std::to_string(n) + "]\r\nxpos=" + std::to_string(64 + (n * 97) % 3968) +
           "\r\nypos=" + std::to_string(64 + (n * 61) % 3968) + "\r\nteam=-1\r\nemergency=-1\r\n";
    for (int32_t j = 0; j < 8; ++j)
      ini += "joint" + std::to_string(j) + "=" + std::to_string(j < 3 ? (n + j + 1) % waypoints : -1) + "\r\n";
  }
  const char* kinds[] = {"Rock", "Wall", "House", "Tower"};
  for (int32_t n = 0; n < objects; ++n)
    ini += "[Object_" + std::to_string(n) + "]\r\nname=" + kinds[n % 4] + "\r\nangle=" +
           std::to_string((n * 150000) % 3600000) + "\r\ntexscale=512\r\nobjscale=50000\r\nobjscalex=1000\r\n"
           "objscaley=1000\r\nxpos=" + std::to_string(200 + (n * 331) % 3600) + "\r\nypos=" +
           std::to_string(200 + (n * 577) % 3600) + "\r\nfore=" + std::to_string(n % 5 == 0) + "\r\nback=" +
           std::to_string(n % 7 == 0) + "\r\n";
  WriteIni(map, ini);
  for (int32_t k = 0; k < 4; ++k) {
    // Meshes of 24 faces and 16 triangles each, like the shipped objects.
    std::vector<TMeshFace> faces;
    for (int32_t f = 0; f < 24; ++f) faces.push_back(WallFace(-2 + f % 4, -1 + f % 4, -2 + f / 6, 0, 1 + k));
    std::vector<TObstacleTriangle> tris;
    for (int32_t t = 0; t < 16; ++t)
      tris.push_back({-100 + t * 10, -100, -90 + t * 10, -100 + t * 5, -100 + t * 10, 100 - t * 5});
    WriteObject(kinds[k], faces, tris);
  }
}

void MapFixture::WriteWaterFrames() const {
  constexpr int32_t side = 32;
  for (int32_t f = 1; f <= 114; ++f) {
    // A bottom-up 24-bit BMP; rows of 96 bytes need no padding.
    std::vector<uint8_t> b;
    bytes::Writer wr(b);
    const uint32_t pixelBytes = side * side * 3;
    wr.U8('B');
    wr.U8('M');
    wr.U32(54 + pixelBytes);
    wr.U32(0);
    wr.U32(54);
    wr.U32(40);
    wr.I32(side);
    wr.I32(side);
    wr.U16(1);
    wr.U16(24);
    wr.U32(0);
    wr.U32(pixelBytes);
    wr.I32(2835);
    wr.I32(2835);
    wr.U32(0);
    wr.U32(0);
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) {
        wr.U8(uint8_t(f + x));  // blue
        wr.U8(uint8_t(y));      // green
        wr.U8(0);               // red
      }
    char name[16];
    std::snprintf(name, sizeof name, "wfx%04d.bmp", int(f));
    Write(std::string("Texture/Water/Effect/") + name, std::string(b.begin(), b.end()));
  }
}

T3DObject WallObject(int32_t x0, int32_t x1) {
  T3DObject o;
  const int32_t tris[2][6] = {{x0, 0, x0, 4000, x1, 0}, {x1, 0, x0, 4000, x1, 4000}};
  for (const auto& t : tris) {
    for (int k = 0; k < 3; ++k) o.Obstacles.push_back({t[2 * k], t[2 * k + 1]});
    o.Obstacles.push_back({t[4], t[5]});
    TObstacleBounds b;
    b.MinX = float(std::min({t[0], t[2], t[4]}));
    b.MaxX = float(std::max({t[0], t[2], t[4]}));
    b.MinY = float(std::min({t[1], t[3], t[5]}));
    b.MaxY = float(std::max({t[1], t[3], t[5]}));
    o.ObstacleBounds.push_back(b);
  }
  UpdateObstacleBox(o);
  return o;
}

void MapFixture::WriteBlockMap(const std::string& map) const {
  auto grid = std::make_unique<TMapGrid>();
  WriteGrid(map, *grid);
  WriteIni(map, "[Object_0]\r\nname=Block\r\nxpos=2000\r\nypos=1000\r\n");
  WriteObject("Block", {WallFace(-1, 1, -1, 0, 2)},
              {{-100, -100, 100, -100, 100, 100}, {-100, -100, 100, 100, -100, 100}});
}
