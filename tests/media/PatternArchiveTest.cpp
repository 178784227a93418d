#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "media/PatternArchive.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"
#include "tests/os/TestDir.h"

namespace {

std::string Pimg(int32_t patternWidth) {
  std::string b = "PIMG";
  for (int32_t v : {16, 16, patternWidth, 8, 1})
    for (int i = 0; i < 4; ++i) b.push_back(char(uint32_t(v) >> (8 * i)));
  b.append(16 * 16 * 4, char(0x7F));
  return b;
}

TEST(PatternArchive, LoadsAPatternImageRecord) {
  TestDir dir;
  TRecordArchive archive;
  archive.SetFileName(dir / "images.dat");
  ASSERT_EQ(archive.Open(), 0);
  const std::string name40 = "picture-with-a-name-of-forty-characters!";
  ASSERT_EQ(archive.AddRecord(name40, Pimg(4), 1), 0);
  ASSERT_EQ(archive.AddRecord("text", "not a picture", 0), 0);

  TQuadGraph graph;
  graph.SetHost([] { return std::make_unique<gfx::RecordingDriver>(); });
  ASSERT_EQ(graph.Initialize(), 0);
  TPatternImage image;
  EXPECT_EQ(LoadFromArchive(image, archive, graph.Device(), "missing", D3DFMT_A8R8G8B8), -11);
  EXPECT_EQ(LoadFromArchive(image, archive, graph.Device(), "text", D3DFMT_A8R8G8B8), -12);
  EXPECT_EQ(LoadFromArchive(image, archive, graph.Device(), name40 + "and more", D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(image.PatternCount(), 8);
  EXPECT_EQ(LoadFromArchive(image, archive, graph.Device(), name40, D3DFMT_A8R8G8B8), -5);
}

}  // namespace
