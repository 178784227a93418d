// The editor's map objects and the numeric routines beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "GraphRig.h"
#include "MapFixture.h"
#include "editor/core/EditorMath.h"
#include "editor/core/Objects.h"
#include "media/TGAReader.h"

namespace {

using tessel::T3DObject;

class EditorObjects : public ::testing::Test {
 protected:
  std::unique_ptr<T3DObject> Make(const std::string& dxf, double angle = 0, float texScale = 1, double scale = 50,
                                  const std::string& collision = "") {
    fx.Write("Object/Thing/shape.dxf", dxf);
    if (!collision.empty()) fx.Write("Object/Thing/collision.shpe", collision);
    return T3DObject::Create(assets, "Thing", angle, texScale, scale, false, false);
  }
  MapFixture fx;
  tessel::TAssets assets{nullptr, fx.Root()};
};

// A mesh file of `count` lines with values where one face's would stand.
std::string Lines(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i >= 19 && i % 2 == 1 ? "1.5" : "0") + std::string("\r\n");
  return out;
}

TEST_F(EditorObjects, FacesAreReadByLinePosition) {
  EXPECT_EQ(Make(Lines(20))->FaceCount(), 0);
  auto one = Make(Lines(50));
  EXPECT_EQ(one->FaceCount(), 1);
  EXPECT_FLOAT_EQ(one->Vertices[3].X, 1.5f);
  EXPECT_EQ(Make(Lines(72))->FaceCount(), 2);
  EXPECT_EQ(Make(DxfText({}))->FaceCount(), 0);
  // A face begun but not finished.
  EXPECT_THROW(Make(Lines(41)), tessel::TEditorError);
  EXPECT_THROW(Make(Lines(51)), tessel::TEditorError);
}

TEST_F(EditorObjects, TextureCoordinatesAndDepthShades) {
  // Heights 10..20: the y range still starts at 0.
  auto tall = Make(DxfText({WallFace(0, 2, 0, 10, 20)}), 0, 2);
  float lowest = 9;
  for (const auto& v : tall->Vertices) lowest = std::min(lowest, v.V);
  EXPECT_FLOAT_EQ(lowest, 2 * 0.5f);
  EXPECT_FLOAT_EQ(tall->TexCoords[0].V, 0.5f);  // before the texture scale
  EXPECT_DOUBLE_EQ(tall->HeightUnrotated, 20);
  // All at one depth: white.
  for (const auto& v : tall->Vertices) EXPECT_EQ(v.Color, 0xFFFFFFu);
  // Two depths: black at the near, white at the far one.
  auto deep = Make(DxfText({WallFace(0, 1, 0, 0, 1), WallFace(0, 1, 4, 0, 1)}));
  EXPECT_EQ(deep->Vertices[0].Color, 0x000000u);
  EXPECT_EQ(deep->Vertices[4].Color, 0xFFFFFFu);
  // A flat mesh has no width to spread the texture over.
  auto flat = Make(DxfText({WallFace(3, 3, 0, 0, 1)}));
  for (const auto& v : flat->Vertices) {
    EXPECT_EQ(v.U, 0.0f);
    EXPECT_FALSE(std::isnan(v.V));
  }
}

TEST_F(EditorObjects, AngleTurnsMeshAndOutline) {
  const std::string face = DxfText({WallFace(0, 1, 0, 0, 1)});  // (0,0) (1,0) (1,1) (0,1)
  const std::string tri = "[Obstacles_main]\r\ncount=1\r\n[Obstacle_0]\r\nx2=50\r\ny3=50\r\n";
  auto still = Make(face, 0, 1, 50, tri);
  EXPECT_FLOAT_EQ(still->Vertices[1].X, 1);
  EXPECT_NEAR(still->Vertices[1].Y, 0, 1e-6);
  auto turned = Make(face, 90, 1, 100, tri);
  EXPECT_EQ(turned->Angle, 900000);
  EXPECT_NEAR(turned->Vertices[1].X, 0, 1e-6);
  EXPECT_NEAR(turned->Vertices[1].Y, -1, 1e-6);
  EXPECT_NEAR(turned->Vertices[3].X, 1, 1e-6);
  EXPECT_NEAR(turned->Vertices[3].Y, 0, 1e-6);
  EXPECT_DOUBLE_EQ(turned->XMaxUnrotated, 1);
  ASSERT_EQ(turned->TriangleCount(), 1);
  EXPECT_NEAR(turned->CollisionPoints[1].Y, -50, 1e-4);  // (50, 0) -> (0, -50)
  EXPECT_NEAR(turned->CollisionPoints[3].X, 50, 1e-4);   // the 4th repeats the 3rd
  const auto& box = turned->CollisionBoxes[0];           // at scale 100 / 50
  EXPECT_NEAR(box.MinY, -100, 1e-3);
  EXPECT_NEAR(box.MaxX, 100, 1e-3);
  EXPECT_NEAR(box.MaxY, 0, 1e-3);
}

TEST_F(EditorObjects, MissingFilesAndCountsOutOfRange) {
  auto none = T3DObject::Create(assets, "Nothing", 45, 1, 50, true, true);
  EXPECT_EQ(none->FaceCount(), 0);
  EXPECT_EQ(none->TriangleCount(), 0);
  EXPECT_EQ(none->Name, "Nothing");
  EXPECT_TRUE(none->Back);
  EXPECT_FALSE(none->Fore);  // back forces fore off
  EXPECT_EQ(Make(Lines(20), 0, 1, 50, "[Obstacles_main]\r\ncount=-4\r\n")->TriangleCount(), 0);
  EXPECT_EQ(Make(Lines(20), 0, 1, 50, "[Obstacles_main]\r\ncount=99999999\r\n")->TriangleCount(), 65536);
}

TEST(EditorMath, ParseFixed4) {
  const std::pair<const char*, int64_t> good[] = {{"90.25", 902500},  {"12", 120000},   {" 3.5 ", 35000},
                                                  {"-7.125", -71250}, {"1e2", 1000000}, {"0.00004", 0},
                                                  {"0.00006", 1},     {"-0.00006", -1}, {"359.9999", 3599999}};
  for (const auto& [text, want] : good) EXPECT_EQ(tessel::ParseFixed4(text), want) << text;
  for (const char* bad : {"", "abc", "1,5", "12x", "nan", "inf", "1e300", "0x10"})
    EXPECT_THROW(tessel::ParseFixed4(bad), tessel::EConvertError) << bad;
}

TEST(EditorMath, FormatFixed4) {
  const std::pair<int64_t, const char*> cases[] = {{902500, "90.25"},
                                                   {900000, "90"},
                                                   {0, "0"},
                                                   {-5, "-0.0005"},
                                                   {12345, "1.2345"},
                                                   {-3600000, "-360"},
                                                   {12345678912, "1234567.891"},  // 10 significant digits
                                                   {12345678901234, "1234567890"},
                                                   {123456789012345, "1.23456789E10"}};
  for (const auto& [value, want] : cases) EXPECT_EQ(tessel::FormatFixed4(value), want) << value;
  for (int64_t v : {int64_t(1), int64_t(-902501), int64_t(35999999)})
    EXPECT_EQ(tessel::ParseFixed4(tessel::FormatFixed4(v)), v);
}

TEST(EditorMath, AnglesGreysAndScaledIntegers) {
  EXPECT_NEAR(tessel::PointAngle(0, 0, 0, 5), 0, 1e-9);
  EXPECT_NEAR(tessel::PointAngle(0, 0, 5, 0), 90, 1e-9);
  EXPECT_NEAR(tessel::PointAngle(0, 0, 0, -5), 180, 1e-9);
  EXPECT_NEAR(tessel::PointAngle(0, 0, -5, 0), 270, 1e-9);
  EXPECT_NEAR(tessel::PointAngle(1, 1, 2, 2), 45, 1e-9);
  EXPECT_FLOAT_EQ(tessel::PointDistance(1, 1, 4, 5), 5);
  EXPECT_NEAR(tessel::SinDeg(30), 0.5, 1e-12);
  EXPECT_NEAR(tessel::CosDeg(60), 0.5, 1e-12);
  EXPECT_EQ(tessel::DepthGrey(0.5), 0x808080u);  // 127.5 rounds to even
  EXPECT_EQ(tessel::DepthGrey(-1), 0u);
  EXPECT_EQ(tessel::DepthGrey(7), 0xFFFFFFu);
  EXPECT_EQ(tessel::TruncScaled(1001 / 1000.0, 1000), 1001);
  EXPECT_EQ(tessel::TruncScaled(3 / 10000.0, 10000), 3);
  EXPECT_EQ(tessel::TruncScaled(50.0009, 1000), 50000);
  EXPECT_EQ(tessel::TruncScaled(-12.7, 1), -12);
}

class EditorObjectDrawing : public ::testing::Test {
 protected:
  EditorObjectDrawing() {
    EXPECT_EQ(rig.Init(), 0);
    fx.WriteObject("Box", {WallFace(0, 1, 0, 0, 1)}, {{0, 0, 50, 0, 0, 50}});
  }
  std::unique_ptr<T3DObject> Box() {
    return T3DObject::Create(tessel::TAssets{rig.graph.Device(), fx.Root()}, "Box", 0, 1, 50, false, false);
  }
  std::vector<gfx::Call> Draw(const T3DObject& o, bool selected, uint32_t tick, bool outline) {
    rig.clock.tick = tick;
    rig.ClearLog();
    tessel::TObjectView view{10, 20, 1, 1, outline, &rig.clock};
    rig.graph.BeginScene();
    tessel::DrawObject(rig.graph, o, selected, 100, 200, 50, view);
    rig.graph.EndScene();
    return rig.Draws();
  }
  MapFixture fx;
  GraphRig rig;
};

TEST_F(EditorObjectDrawing, FacesAtTheObjectScale) {
  auto box = Box();
  EXPECT_FALSE(box->Texture->Loaded());  // no texture, not even the stand-in
  const auto draws = Draw(*box, false, 50, false);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].vertices.size(), 4u);  // one quad as a strip
  // Model (1, 1) at 50 pixels per unit, world (100, 200), camera (10, 20).
  EXPECT_FLOAT_EQ(draws[0].vertices[3].X, 140);
  EXPECT_FLOAT_EQ(draws[0].vertices[3].Y, 230);
  EXPECT_EQ(draws[0].vertices[0].Color, 0xFFFFFFu);
}

TEST_F(EditorObjectDrawing, SelectionBlinksByTheClock) {
  auto box = Box();
  // sin(50 / 50) > 0: the flash is on; sin(200 / 50) < 0: off.
  const auto on = Draw(*box, true, 50, false);
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[1].vertices[0].Color, 0x00404040u);
  bool additive = false;
  for (const auto& c : rig.Log()) additive |= c.kind == gfx::Call::SetBlend && c.dest == gfx::BlendFactor::One;
  EXPECT_TRUE(additive);
  EXPECT_EQ(Draw(*box, true, 200, false).size(), 1u);
  EXPECT_EQ(Draw(*box, false, 50, false).size(), 1u);
}

TEST_F(EditorObjectDrawing, CollisionOutlineInWhite) {
  auto box = Box();
  std::set<std::pair<float, float>> points;
  for (const auto& d : Draw(*box, false, 0, true)) {
    if (d.primitive != gfx::Primitive::PointList) continue;
    for (const auto& v : d.vertices) {
      EXPECT_EQ(v.Color & 0xFFFFFF, 0xFFFFFFu);
      points.insert({v.X, v.Y});
    }
  }
  // The triangle (0, 0), (50, 0), (0, 50) at (100, 200) less the camera.
  for (auto corner : {std::pair{90.0f, 180.0f}, std::pair{140.0f, 180.0f}, std::pair{90.0f, 230.0f}})
    EXPECT_TRUE(points.count(corner)) << corner.first << ", " << corner.second;
  EXPECT_TRUE(points.count({115.0f, 180.0f}));  // along the first edge
  EXPECT_TRUE(Draw(*box, false, 0, false).size() == 1u);
}

TEST_F(EditorObjectDrawing, StandInTextureBlends) {
  TBitmapEx picture;
  picture.SetSize(256, 256, 32);
  fx.Write("Texture/Object/notexture.tga", picture.SaveTGA());
  auto box = Box();
  ASSERT_TRUE(box->Texture->Loaded());
  EXPECT_EQ(box->Texture->Format(), uint32_t(D3DFMT_A4R4G4B4));
  Draw(*box, false, 0, false);
  bool blended = false, textured = false;
  for (const auto& c : rig.Log()) {
    blended |= c.kind == gfx::Call::SetBlend && c.dest == gfx::BlendFactor::InvSrcAlpha;
    textured |= c.kind == gfx::Call::SetTexture && c.texture != 0;
  }
  EXPECT_TRUE(blended);
  EXPECT_TRUE(textured);
}

}  // namespace
