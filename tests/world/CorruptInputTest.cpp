// Damaged map and object files must give an error line or a defined value,
// never a crash, a read past the end or a hang.
#include <gtest/gtest.h>

#include <random>

#include "MapFixture.h"
#include "platform/os/Paths.h"
#include "world/Codec.h"
#include "world/Map.h"
#include "world/MapObjects.h"
#include "world/World.h"

namespace {

std::string Damage(std::string s, std::mt19937& rng) {
  if (s.empty()) return s;
  const char pool[] = "0123456789-.e\n\r =[]\xFF";
  for (int k = 1 + int(rng() % 6); k > 0; --k) s[rng() % s.size()] = pool[rng() % (sizeof pool - 1)];
  if (rng() % 4 == 0) s.resize(rng() % s.size());
  return s;
}

}  // namespace

TEST(CorruptInput, MapFoldersLoadOrFailCleanly) {
  MapFixture fx;
  fx.WriteSampleMap("Base");
  const std::string ini = fx.Read("Maps/Base/map.ini");
  std::vector<std::string> objects;
  for (const auto& name : os::ListFolder(fx.Path("Object"), os::ListKind::Folders)) objects.push_back(name);
  ASSERT_FALSE(objects.empty());
  const std::string dxf = fx.Read("Object/" + objects[0] + "/shape.dxf");
  const std::string shpe = fx.Read("Object/" + objects[0] + "/collision.shpe");

  std::mt19937 rng(11);
  for (int i = 0; i < 80; ++i) {
    fx.Write("Maps/Base/map.ini", Damage(ini, rng));
    fx.Write("Object/" + objects[0] + "/shape.dxf", Damage(dxf, rng));
    fx.Write("Object/" + objects[0] + "/collision.shpe", Damage(shpe, rng));
    TWorld w;
    fx.Use(w);
    try {
      LoadMap(w, "Base");
    } catch (const TMapError&) {
      continue;
    }
    for (const auto& o : w.Map.WorldObjects) {
      EXPECT_FALSE(std::isnan(o.SizeX) || std::isnan(o.SizeY));
      for (const auto& v : o.Vertices) EXPECT_FALSE(std::isnan(v.U) || std::isnan(v.V));
    }
    for (const auto& p : w.Map.WayPoints)
      for (int32_t j : p.Joints) EXPECT_LT(j, int32_t(w.Map.WayPoints.size()));
  }
}

TEST(CorruptInput, CodecReadsStayInsideTheBuffer) {
  TCodeConverter c;
  std::string frame = c.PackString("name") + c.PackInt16(-2) + c.PackSingle(1.5) + c.PackFixed100(2.5) +
                      c.PackByte(7) + c.PackBool(true);
  std::mt19937 rng(12);
  int moved = 0;
  for (int i = 0; i < 500; ++i) {
    std::string s = frame;
    for (int k = 1 + int(rng() % 4); k > 0; --k) s[rng() % s.size()] = char(rng());
    s.resize(rng() % (s.size() + 1));
    TCodeConverter r;
    r.ResetReader();
    r.Buffer = s;
    const int64_t size = int64_t(s.size());
    for (int k = 0; k < 8 && !r.AtEnd(); ++k) {
      const int32_t before = r.Position;
      r.ReadString();
      r.ReadInt16();
      r.ReadInt32();
      r.ReadSingle();
      r.ReadFixed100();
      r.ReadByte();
      r.ReadBool();
      // Every round takes its fixed-size fields, so it moves on; a field cut
      // by the end moves at most its own length past the last byte.
      EXPECT_GT(r.Position, before) << "frame " << i << " round " << k;
      EXPECT_LE(r.Position, size + 4) << "frame " << i << " round " << k;
    }
    EXPECT_TRUE(r.AtEnd()) << "frame " << i;
    moved += r.Position > 1;
  }
  EXPECT_GT(moved, 400);  // the frames were read, not found empty
}
