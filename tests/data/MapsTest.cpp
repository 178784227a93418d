// The default maps, loaded headless from the built game folder: what the
// bots and the spawn rules need of them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <queue>
#include <set>

#include "GameFolder.h"
#include "tests/os/TestDir.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/MapObjects.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TWorld> Load(const std::string& map) {
  auto w = std::make_unique<TWorld>();
  w->Services.DataRoot = kGame;
  LoadMap(*w, map);
  return w;
}

bool Exists(const std::string& rel) { return fs::is_regular_file(fs::path(kGame) / rel); }

bool Clear(const TWorld& w, float x0, float y0, float x1, float y1) {
  if (x0 == x1 && y0 == y1) return !IsSolidAt(w, x0, y0);
  TFloatPoint hit;
  int32_t player = 0;
  float surface = 0;
  return !TraceSegment(w, kTraceNoPlayers, hit, player, x0, y0, x1, y1, surface, 1);
}

// The straight line, and the way a bot steers: both axes until one is
// within 16 px of the goal, then the other.
bool Walkable(const TWorld& w, float ax, float ay, float bx, float by) {
  if (!Clear(w, ax, ay, bx, by)) return false;
  const float dx = bx - ax, dy = by - ay;
  const float s = std::max(0.0f, std::min(std::fabs(dx), std::fabs(dy)) - 16);
  const float cx = ax + std::copysign(s, dx), cy = ay + std::copysign(s, dy);
  return Clear(w, ax, ay, cx, cy) && Clear(w, cx, cy, bx, by);
}

bool Fits(const TWayPoint& p, int32_t team) { return p.Team == team || p.Team == -1; }

// The waypoints a bot of the team may draw at waypoint k.
std::set<int32_t> Candidates(const TWorld& w, int32_t k, int32_t team) {
  const auto& wp = w.Map.WayPoints;
  std::set<int32_t> c;
  for (int32_t j : wp[size_t(k)].Joints)
    if (j >= 0 && j != k && Fits(wp[size_t(j)], team)) c.insert(j);
  for (int32_t i = 0; i < int32_t(wp.size()); ++i) {
    if (i == k || !Fits(wp[size_t(i)], team)) continue;
    for (int32_t j : wp[size_t(i)].Joints)
      if (j == k) c.insert(i);
  }
  return c;
}

struct MapCase {
  const char* Name;
  bool Ctf;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.Name; }

class DefaultMap : public ::testing::TestWithParam<MapCase> {};

}  // namespace

TEST_P(DefaultMap, LoadsWithoutAnErrorLine) {
  auto w = Load(GetParam().Name);
  for (size_t i = 0; i < w->ChatFeed.Lines.size(); ++i)
    EXPECT_NE(w->ChatFeed.Colors[i], 0x0000FF) << w->ChatFeed.Lines[i];
  EXPECT_GE(w->Map.WorldObjects.size(), 30u);
  EXPECT_LE(w->Map.WorldObjects.size(), 60u);
  EXPECT_FALSE(w->Map.BackObjects.empty());
  EXPECT_FALSE(w->Map.MidObjects.empty());
  EXPECT_FALSE(w->Map.FrontObjects.empty());
  EXPECT_EQ(w->Map.SpawnPoints.size(), 32u);
  int32_t medkits = 0;
  for (const auto& p : w->Map.PowerUps) {
    EXPECT_TRUE(p.Type >= 0 && p.Type <= 6) << p.Type;
    medkits += p.Type == 0;
  }
  EXPECT_EQ(medkits, 4);
  if (GetParam().Ctf) {
    int32_t teams[2] = {0, 0};
    for (const auto& s : w->Map.SpawnPoints) teams[s.Team == 1] += s.Team == 0 || s.Team == 1;
    EXPECT_EQ(teams[0], 16);
    EXPECT_EQ(teams[1], 16);
  } else {
    for (const auto& s : w->Map.SpawnPoints) EXPECT_EQ(s.Team, -1);
    EXPECT_EQ(w->Map.FlagBases, (std::array<int32_t, 4>{0, 0, 0, 0})) << "deathmatch writes no flag bases";
  }
}

TEST_P(DefaultMap, EveryNameResolvesToAGeneratedFile) {
  auto w = Load(GetParam().Name);
  const TMapState& m = w->Map;
  EXPECT_TRUE(Exists("Texture/Skies/" + m.SkyName)) << m.SkyName;
  EXPECT_TRUE(Exists("Texture/terrain/" + m.TerrainName)) << m.TerrainName;
  const std::string jpg = m.TerrainName.substr(0, m.TerrainName.rfind('.')) + ".jpg";
  EXPECT_TRUE(Exists("Texture/terrain/" + jpg)) << jpg;
  EXPECT_TRUE(Exists("Music/" + m.MapMusic)) << m.MapMusic;
  EXPECT_TRUE(Exists("Sound/Ambients/" + m.AmbientName)) << m.AmbientName;
  EXPECT_EQ(m.MapLightCount == 0, m.AmbientColor == 0xFFFFFF) << "lights where the ambient is dark";
  for (int32_t i = 0; i < m.MapLightCount; ++i) {
    const std::string& l = m.MapLights[size_t(i)].Name;
    EXPECT_TRUE(Exists("Texture/Light/Custom/" + l + "/norm.bmp")) << l;
    EXPECT_TRUE(Exists("Texture/Light/Custom/" + l + "/nocto.bmp")) << l;
  }
  std::set<std::string> names;
  for (const auto& o : m.WorldObjects) names.insert(o.Name);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(Exists("Object/" + n + "/shape.dxf"));
    EXPECT_TRUE(Exists("Object/" + n + "/collision.shpe"));
    const std::string t = "Texture/Object/" + n + "/";
    EXPECT_TRUE((Exists(t + "texture.jpg") && Exists(t + "texture_lo.jpg")) ||
                (Exists(t + "a1texture.jpg") && Exists(t + "a2texture.jpg") && Exists(t + "a1texture_lo.jpg") &&
                 Exists(t + "a2texture_lo.jpg")));
  }
  for (const auto& o : m.WorldObjects) {
    SCOPED_TRACE(o.Name);
    EXPECT_GT(o.QuadCount(), 0);
    EXPECT_GE(o.TextureIndex, -1);
    if (o.Name != "Bridge") {
      EXPECT_GT(o.TriangleCount(), 0) << "a solid kind without obstacles";
    }
  }
}

TEST_P(DefaultMap, SpawnPointsAndPowerUpsStandOnDryOpenGround) {
  auto w = Load(GetParam().Name);
  auto check = [&](int32_t x, int32_t y, const char* what) {
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_GT(float(x), kWorldEdgeLow);
    EXPECT_GT(float(y), kWorldEdgeLow);
    EXPECT_LT(float(x), kWorldEdgeHigh);
    EXPECT_LT(float(y), kWorldEdgeHigh);
    const TCell c = WorldToCell(float(x), float(y));
    EXPECT_EQ(w->Map.MapGrid[c.Col][c.Row].Water, 0) << "in water";
    EXPECT_FALSE(IsSolidAt(*w, float(x), float(y))) << "in a solid";
  };
  for (const auto& s : w->Map.SpawnPoints) check(s.X, s.Y, "spawn point");
  for (const auto& p : w->Map.PowerUps) check(p.X, p.Y, "power-up");
}

TEST_P(DefaultMap, EachSpawnPointWalksToItsWaypoint) {
  auto w = Load(GetParam().Name);
  const auto& wp = w->Map.WayPoints;
  for (const auto& s : w->Map.SpawnPoints) {
    SCOPED_TRACE("spawn point at " + std::to_string(s.X) + ", " + std::to_string(s.Y));
    // The waypoint the spawn rule picks: the nearest fitting one within 300 px.
    int32_t best = -1;
    float bestDistance = 1e9f;
    for (int32_t i = 0; i < int32_t(wp.size()); ++i) {
      if (!Fits(wp[size_t(i)], s.Team)) continue;
      const float d = Distance(float(s.X), float(s.Y), float(wp[size_t(i)].X), float(wp[size_t(i)].Y));
      if (d < 300 && d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    ASSERT_GE(best, 0) << "no waypoint nearer than 300 px";
    EXPECT_TRUE(Walkable(*w, float(s.X), float(s.Y), float(wp[size_t(best)].X), float(wp[size_t(best)].Y)));
  }
}

TEST_P(DefaultMap, EachTeamsWaypointsAreConnectedWithoutDeadEnds) {
  auto w = Load(GetParam().Name);
  const auto& wp = w->Map.WayPoints;
  ASSERT_FALSE(wp.empty());
  for (int32_t team : GetParam().Ctf ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{-1}) {
    SCOPED_TRACE("team " + std::to_string(team));
    std::vector<int32_t> mine;
    for (int32_t i = 0; i < int32_t(wp.size()); ++i)
      if (Fits(wp[size_t(i)], team)) mine.push_back(i);
    ASSERT_FALSE(mine.empty());
    std::set<int32_t> seen{mine.front()};
    std::queue<int32_t> todo;
    todo.push(mine.front());
    while (!todo.empty()) {
      const int32_t k = todo.front();
      todo.pop();
      const std::set<int32_t> c = Candidates(*w, k, team);
      EXPECT_GE(c.size(), 2u) << "waypoint " << k << " is a dead end";
      for (int32_t j : c)
        if (seen.insert(j).second) todo.push(j);
    }
    EXPECT_EQ(seen.size(), mine.size()) << "not every waypoint can be reached";
  }
}

TEST_P(DefaultMap, EveryLinkIsWalkable) {
  auto w = Load(GetParam().Name);
  const auto& wp = w->Map.WayPoints;
  int32_t blocked = 0;
  for (int32_t k = 0; k < int32_t(wp.size()); ++k) {
    const TWayPoint& a = wp[size_t(k)];
    for (int32_t j : a.Joints) {
      if (j < 0) continue;
      const TWayPoint& b = wp[size_t(j)];
      // Walked either way: a joint is a candidate of both ends.
      const bool ok = Walkable(*w, float(a.X), float(a.Y), float(b.X), float(b.Y)) &&
                      Walkable(*w, float(b.X), float(b.Y), float(a.X), float(a.Y));
      EXPECT_TRUE(ok) << "link " << k << " - " << j;
      blocked += !ok;
    }
    if (a.Emergency >= 0) {
      const TWayPoint& from = wp[size_t(a.Emergency)];
      EXPECT_TRUE(Walkable(*w, float(from.X), float(from.Y), float(a.X), float(a.Y)))
          << "emergency link " << a.Emergency << " -> " << k;
    }
    if (blocked > 5) break;
  }
}

TEST(CaptureTheFlagMap, CarriersFindTheWayHomeAndEachBaseCanBeRobbed) {
  auto w = Load("CTF_Twin");
  const auto& wp = w->Map.WayPoints;
  const auto& b = w->Map.FlagBases;
  ASSERT_NE(b[0], 0);
  ASSERT_NE(b[2], 0);
  auto next = [&](int32_t cur) {
    // As the carrier does: the first waypoint whose emergency link names this one.
    for (int32_t j = 0; j < int32_t(wp.size()); ++j)
      if (wp[size_t(j)].Emergency == cur) return j;
    return -1;
  };
  for (int32_t team = 0; team < 2; ++team) {
    const float bx = float(b[size_t(2 * team)]), by = float(b[size_t(2 * team + 1)]);
    for (int32_t k = 0; k < int32_t(wp.size()); ++k) {
      if (wp[size_t(k)].Team != team) continue;
      int32_t cur = k, steps = 0;
      for (int32_t n = next(cur); n >= 0 && steps <= int32_t(wp.size()); n = next(cur), ++steps) cur = n;
      ASSERT_LE(steps, int32_t(wp.size())) << "the chain from " << k << " runs in a circle";
      EXPECT_LT(Distance(float(wp[size_t(cur)].X), float(wp[size_t(cur)].Y), bx, by), 30.0f)
          << "team " << team << ": the chain from waypoint " << k << " ends at " << cur << ", away from the base";
    }
    // The other team can walk past this base.
    bool robbed = false;
    for (const auto& p : wp)
      robbed = robbed || (p.Team == 1 - team && Distance(float(p.X), float(p.Y), bx, by) < 30.0f);
    EXPECT_TRUE(robbed) << "no enemy waypoint on base " << team;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, DefaultMap,
                         ::testing::Values(MapCase{"DM_WenHut", false}, MapCase{"DM_Arena", false},
                                           MapCase{"CTF_Twin", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EditorTemplate, HasItsFiveFilesLoadsAndHasNoShoreWaves) {
  for (const char* f : {"map.kav3", "map.ini", "info.txt", "image.bmp", "minimap.bmp"})
    EXPECT_TRUE(Exists(std::string("Maps/Editor/Template/") + f)) << f;
  std::string bytes;
  ASSERT_TRUE(gamedata::ReadWholeFile(kGame + "/Maps/Editor/Template/map.kav3", bytes));
  TMapGrid g;
  ASSERT_TRUE(DecodeMapGrid(bytes, g));
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      ASSERT_EQ(g[x][y].WaveAngle, -1) << x << ", " << y;
      ASSERT_EQ(g[x][y].Water, 0);
      ASSERT_EQ(g[x][y].Vegetation, 0);
    }
  // The template sits one folder deeper than a map: a root whose Maps/ is Maps/Editor.
  TestDir root;
  fs::create_directory_symlink(fs::path(kGame) / "Maps/Editor", root.path / "Maps");
  auto w = std::make_unique<TWorld>();
  w->Services.DataRoot = root.path.string();
  EXPECT_NO_THROW(LoadMap(*w, "Template"));
  for (size_t i = 0; i < w->ChatFeed.Lines.size(); ++i) EXPECT_NE(w->ChatFeed.Colors[i], 0x0000FF) << w->ChatFeed.Lines[i];
}

TEST(DefaultMaps, ShoreWavesFaceTheLandAndOtherCellsHaveNone) {
  for (const char* map : {"DM_WenHut", "DM_Arena", "CTF_Twin"}) {
    SCOPED_TRACE(map);
    auto w = Load(map);
    const TMapGrid& g = w->Map.MapGrid;
    int32_t waves = 0;
    for (int32_t x = 1; x + 1 < kMapCells; ++x)
      for (int32_t y = 1; y + 1 < kMapCells; ++y) {
        const TMapCell& c = g[x][y];
        if (!c.Water || c.WaveAngle < 0) {
          if (!c.Water) {
            ASSERT_EQ(c.WaveAngle, -1) << x << ", " << y;
          }
          continue;
        }
        ++waves;
        // One cell along the wave's direction is land.
        const int32_t dx = int32_t(std::lround(SinDeg(c.WaveAngle))), dy = int32_t(std::lround(CosDeg(c.WaveAngle)));
        const bool land = !g[x + dx][y + dy].Water || !g[x + dx][y].Water || !g[x][y + dy].Water;
        EXPECT_TRUE(land) << x << ", " << y << " angle " << c.WaveAngle;
      }
    EXPECT_GT(waves, 0);
  }
}
