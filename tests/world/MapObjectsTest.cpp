#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/World.h"

namespace {

class ObjectTest : public ::testing::Test {
 protected:
  ObjectTest() : w(std::make_unique<TWorld>()) {
    fx.Use(*w);
    w->Services.Assets = &assets;
    w->Services.FrontEnd = &front;
  }
  T3DObject Make(const std::string& name, double angle = 0, float scale = 50, float scaleB = 1, float scaleA = 1,
                 int32_t x = 0, int32_t y = 0, float texScale = 1) {
    return Create3DObject(*w, name, angle, texScale, scale, scaleB, scaleA, x, y, false, false);
  }

  MapFixture fx;
  RecordingAssets assets;
  FakeFrontEnd front;
  std::unique_ptr<TWorld> w;
};

std::vector<std::array<int32_t, 2>> Points(const T3DObject& o) {
  std::vector<std::array<int32_t, 2>> p;
  for (const auto& q : o.Obstacles) p.push_back({q.X, q.Y});
  return p;
}

}  // namespace

TEST_F(ObjectTest, ObstaclesArePlacedByScaleAndPosition) {
  fx.WriteObject("Tri", {}, {{0, 0, 50, 0, 0, 50}});
  struct Case {
    float scale;
    std::vector<std::array<int32_t, 2>> points;
  } cases[] = {{100, {{1000, 500}, {1100, 500}, {1000, 600}, {1000, 600}}},
               {50, {{1000, 500}, {1050, 500}, {1000, 550}, {1000, 550}}}};
  for (const auto& c : cases) {
    const T3DObject o = Make("Tri", 0, c.scale, 1, 1, 1000, 500);
    EXPECT_EQ(Points(o), c.points) << c.scale;
    ASSERT_EQ(o.ObstacleBounds.size(), 1u);
    EXPECT_EQ(o.ObstacleBounds[0].MinX, 1000.0f);
    EXPECT_EQ(o.ObstacleBounds[0].MinY, 500.0f);
    EXPECT_EQ(o.ObstacleBounds[0].MaxX, float(c.points[1][0]));
    EXPECT_EQ(o.ObstacleBounds[0].MaxY, float(c.points[2][1]));
  }
}

TEST_F(ObjectTest, AQuarterTurnMovesDownToRight) {
  fx.WriteObject("Post", {TMeshFace{{{{0, 0, 10}, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}}}}}, {{0, 10, 0, 10, 0, 10}});
  const T3DObject o = Make("Post", 90);
  ASSERT_EQ(o.Vertices.size(), 4u);
  EXPECT_NEAR(o.Vertices[0].X, 10, 1e-5);
  EXPECT_NEAR(o.Vertices[0].Y, 0, 1e-5);
  EXPECT_EQ(o.Obstacles[0].X, 10);
  EXPECT_EQ(o.Obstacles[0].Y, 0);
}

TEST_F(ObjectTest, VerticalScaleStretchesHeightOnly) {
  fx.WriteObject("Wall", {WallFace(0, 4, 0, 0, 3)}, {});
  const T3DObject plain = Make("Wall");
  const T3DObject tall = Make("Wall", 0, 50, 2.0f, 1.0f);  // objscalex 2000, objscaley 1000
  // Even angle 0 goes through the turn, which costs a few float bits.
  EXPECT_NEAR(plain.SizeX, 4, 1e-5);
  EXPECT_NEAR(plain.SizeY, 3, 1e-5);
  EXPECT_NEAR(tall.SizeX, 4, 1e-5);
  EXPECT_NEAR(tall.SizeY, 6, 1e-5);
  ASSERT_EQ(tall.QuadBounds.size(), 1u);
  EXPECT_NEAR(tall.QuadBounds[0].MaxY, 6, 1e-5);
}

TEST_F(ObjectTest, TextureCoordinatesSpanTheMesh) {
  // y from 10 to 30: the y range starts at 0, so v runs from 10/30 of texScale.
  fx.WriteObject("Banner", {WallFace(0, 2, 0, 10, 30)}, {});
  const T3DObject o = Make("Banner", 0, 50, 1, 1, 0, 0, 2.0f);
  ASSERT_EQ(o.Vertices.size(), 4u);
  EXPECT_FLOAT_EQ(o.Vertices[0].V, 2.0f * 10 / 30);
  EXPECT_FLOAT_EQ(o.Vertices[2].V, 2.0f);
  EXPECT_FLOAT_EQ(o.Vertices[0].U, 0.0f);
  EXPECT_FLOAT_EQ(o.Vertices[1].U, 2.0f);
  EXPECT_EQ(o.Vertices[0].Color, 0xFFFFFFu);  // no depth: full level
}

TEST_F(ObjectTest, FlatMeshGivesFiniteCoordinates) {
  fx.WriteObject("Flat", {WallFace(3, 3, 0, 0, 0), WallFace(3, 3, 5, 0, 0)}, {});
  const T3DObject o = Make("Flat");
  ASSERT_EQ(o.Vertices.size(), 8u);
  for (const auto& v : o.Vertices) {
    EXPECT_TRUE(std::isfinite(v.U) && std::isfinite(v.V));
    EXPECT_EQ(v.U, 0.0f);
  }
  EXPECT_EQ(o.Vertices[4].Color, 0xFFFFFFu);
  EXPECT_EQ(o.Vertices[0].Color, 0u);
}

TEST_F(ObjectTest, BrokenMeshIsAnError) {
  const std::string good = DxfText({WallFace(0, 1, 0, 0, 1), WallFace(0, 1, 1, 0, 1)});
  std::vector<std::string> lines;
  for (size_t a = 0, b; (b = good.find("\r\n", a)) != std::string::npos; a = b + 2) lines.push_back(good.substr(a, b - a));
  auto join = [](const std::vector<std::string>& l, size_t n) {
    std::string s;
    for (size_t i = 0; i < n && i < l.size(); ++i) s += l[i] + "\n";
    return s;
  };
  // Ends inside the second face, ends in the first, a value that is no number.
  std::vector<std::string> bad = {join(lines, 60), join(lines, 30)};
  std::vector<std::string> notNumber = lines;
  notNumber[19 + 4] = "1,5";
  bad.push_back(join(notNumber, notNumber.size()));
  for (const auto& text : bad) {
    fx.Write("Object/Bad/shape.dxf", text);
    EXPECT_THROW(Make("Bad"), TMapError);
  }
  // Coordinates a float cannot turn.
  fx.Write("Object/Bad/shape.dxf", DxfText({WallFace(0, 1e300, 0, 0, 1)}));
  EXPECT_THROW(Make("Bad"), TMapError);
  // A file too short for any face is an empty mesh.
  fx.Write("Object/Bad/shape.dxf", join(lines, 20));
  EXPECT_TRUE(Make("Bad").Vertices.empty());
}

TEST_F(ObjectTest, CollisionFileGapsGiveZeros) {
  fx.Write("Object/Odd/collision.shpe", "[Obstacles_main]\ncount=2\n[Obstacle_0]\nx1=50\ny2=abc\n");
  const T3DObject o = Make("Odd");
  EXPECT_EQ(Points(o), (std::vector<std::array<int32_t, 2>>{{50, 0}, {0, 0}, {0, 0}, {0, 0},
                                                            {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
  for (const char* count : {"-5", "99999999999", "x"}) {
    fx.Write("Object/Odd/collision.shpe", std::string("[Obstacles_main]\ncount=") + count + "\n");
    EXPECT_TRUE(Make("Odd").Obstacles.empty()) << count;
  }
  fx.Write("Object/Odd/collision.shpe", "[Obstacles_main]\ncount=2147483647\n");
  EXPECT_EQ(Make("Odd").TriangleCount(), kMaxObstacles);
}

TEST_F(ObjectTest, NoMeshButObstaclesKeepsBothBounds) {
  fx.Write("Object/Ghost/collision.shpe", CollisionText({{0, 0, 50, 0, 0, 50}}));
  const T3DObject o = Make("Ghost", 0, 50, 1, 1, 10, 20);
  EXPECT_TRUE(o.Vertices.empty());
  EXPECT_EQ(o.MinX, 0);
  EXPECT_EQ(o.MaxX, 0);
  ASSERT_EQ(o.TriangleCount(), 1);
  EXPECT_EQ(o.ObstacleBounds[0].MaxX, 60.0f);
}

TEST_F(ObjectTest, TexturesAreSharedAcrossLetterCase) {
  fx.Write("Texture/Object/Crate/texture_lo.bmp", "x");
  const T3DObject a = Make("Crate");
  const T3DObject b = Make("CRATE");
  EXPECT_EQ(a.TextureIndex, 0);
  EXPECT_EQ(b.TextureIndex, 0);
  EXPECT_EQ(w->ObjectTextures.size(), 1u);
  EXPECT_EQ(assets.Count("image"), 1);
  FreeObjectTextures(*w);
  EXPECT_EQ(assets.freed, std::vector<int32_t>{200});
  EXPECT_TRUE(w->ObjectTextures.empty());
}

TEST_F(ObjectTest, FailedTextureIsNotCached) {
  assets.fail = true;
  EXPECT_EQ(Make("Crate").TextureIndex, -1);
  EXPECT_TRUE(w->ObjectTextures.empty());
  assets.fail = false;
  EXPECT_EQ(Make("crate").TextureIndex, 0);
  EXPECT_EQ(assets.Count("image"), 2);
}

TEST_F(ObjectTest, TextureChoice) {
  struct Case {
    bool low;
    std::vector<std::string> files;
    std::string what, path;
    TTextureFormat format;
    int32_t size;
  } cases[] = {
      {false, {"texture.bmp", "texture.jpg", "texture_lo.bmp"}, "image", "texture.bmp", TTextureFormat::Solid, 512},
      {false, {"texture.jpg", "a1texture.jpg"}, "image", "texture.jpg", TTextureFormat::Solid, 512},
      {false, {"a1texture.jpg", "a2texture.jpg"}, "pair", "a1texture.jpg|a2texture.jpg", TTextureFormat::Alpha, 512},
      {false, {"texture_lo.jpg"}, "image", "texture_lo.jpg", TTextureFormat::Solid, 256},
      {true, {"texture.bmp", "texture_lo.jpg"}, "image", "texture_lo.jpg", TTextureFormat::Solid, 256},
      {true, {"a1texture_lo.jpg"}, "pair", "a1texture_lo.jpg|a2texture_lo.jpg", TTextureFormat::Alpha, 256},
      {true, {"texture.bmp"}, "image", "notexture.tga", TTextureFormat::Alpha, 256},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "T" + std::to_string(n++);
    for (const auto& f : c.files) fx.Write("Texture/Object/" + name + "/" + f, "x");
    front.lowTextures = c.low;
    assets.loads.clear();
    const T3DObject o = Make(name);
    ASSERT_EQ(assets.loads.size(), 1u) << name;
    const auto& l = assets.loads[0];
    EXPECT_EQ(l.what, c.what) << name;
    std::string expected = c.path;
    if (c.what == "pair") {
      const size_t bar = expected.find('|');
      expected = fx.Path("Texture/Object/" + name + "/" + expected.substr(0, bar)) + "|" +
                 fx.Path("Texture/Object/" + name + "/" + expected.substr(bar + 1));
    } else if (c.path == "notexture.tga") {
      expected = fx.Path("Texture/Object/notexture.tga");
    } else {
      expected = fx.Path("Texture/Object/" + name + "/" + expected);
    }
    EXPECT_EQ(l.path, expected) << name;
    EXPECT_EQ(l.format, c.format) << name;
    EXPECT_EQ(l.size, c.size) << name;
    EXPECT_EQ(w->ObjectTextures.at(o.TextureIndex).Format, c.format);
  }
}

TEST(ParseDotNumber, DotIsTheOnlySeparator) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5},   {" -2.25 ", true, -2.25}, {"10", true, 10}, {"1e2", true, 100},
               {"1,5", false, 0},    {"", false, 0},           {"abc", false, 0}, {"nan", false, 0},
               {"1e999", false, 0},  {"1.5x", false, 0}};
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(ParseDotNumber(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}
