#include <gtest/gtest.h>

#include "SceneRig.h"
#include "render/RichText.h"
#include "world/Feeds.h"
#include "world/Letters.h"

namespace {

struct RichText : ::testing::Test {
  SceneRig s{640, 480, KAV_GAME_DIR "/Fonts"};
  TBitmapFont& font() { return *s.rig.bank->PFont; }
  void SetUp() override { ASSERT_TRUE(font().Loaded()) << "the baked fonts are missing"; }

  // The quads of plain runs drawn one after the other.
  std::vector<fixture::TQuad> Runs(int32_t x, int32_t y, std::vector<std::pair<std::string, uint32_t>> runs) {
    s.ClearLog();
    for (auto& [text, colour] : runs) {
      font().TextOut(text, x, y, colour);
      x += font().TextWidth(text);
    }
    return s.Quads();
  }
  std::vector<fixture::TQuad> Rich(int32_t x, int32_t y, const std::string& text, uint32_t colour, bool shadow) {
    s.ClearLog();
    DrawRichText(s.r, &font(), x, y, text, colour, shadow);
    return s.Quads();
  }
};

void ExpectSame(const std::vector<fixture::TQuad>& got, const std::vector<fixture::TQuad>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Colors, want[i].Colors) << "quad " << i;
    EXPECT_EQ(got[i].Pattern, want[i].Pattern) << "quad " << i;
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(Near(got[i].Corners[k], want[i].Corners[k])) << "quad " << i;
  }
}

TEST_F(RichText, ColourCodesSwitchTheColourUnlessShadowed) {
  constexpr uint32_t red = 0x0000FF, white = 0xFFFFFF, given = 0x123456;
  ExpectSame(Rich(10, 20, "^2Hi ^9there", given, false), Runs(10, 20, {{"Hi ", red}, {"there", white}}));
  ExpectSame(Rich(10, 20, "^2Hi ^9there", given, true), Runs(10, 20, {{"Hi ", given}, {"there", given}}));
}

TEST_F(RichText, CodesAloneDrawNothingAndMeasureNothing) {
  EXPECT_TRUE(Rich(0, 0, "^1^2^3^9", 0xFFFFFF, false).empty());
  EXPECT_EQ(RichTextWidth(s.r, &font(), "^1^2^3^9"), 0);
}

TEST_F(RichText, AnEmoticonTakesItsSizeAndTwoPixels) {
  s.r.UiScale = 1.0f;
  const int32_t words = font().TextWidth("Hi ") + font().TextWidth(" there");
  EXPECT_EQ(RichTextWidth(s.r, &font(), "Hi :) there"), words + 18);

  auto quads = Rich(10, 20, "Hi :) there", 0xFFFFFF, false);
  const int32_t pen = 10 + font().TextWidth("Hi ");
  const auto icon = std::find_if(quads.begin(), quads.end(), [](auto& q) { return q.Image == "emoticon 0"; });
  ASSERT_NE(icon, quads.end());
  EXPECT_EQ(icon->Effect, int32_t(fxBlend));
  EXPECT_TRUE(Near(icon->Corners[0], {float(pen + 1) - 0.5f, 20 - 0.5f}));
  EXPECT_TRUE(Near(icon->Corners[2], {float(pen + 17) - 0.5f, 36 - 0.5f}));
  // The text goes on 18 pixels further.
  ExpectSame({icon + 1, quads.end()}, Runs(pen + 18, 20, {{" there", 0xFFFFFF}}));

  // A shadow pass lowers the picture to the text's middle and darkens with it.
  quads = Rich(10, 20, "Hi :) there", 0, true);
  const auto shadow = std::find_if(quads.begin(), quads.end(), [](auto& q) { return q.Image == "emoticon 0"; });
  ASSERT_NE(shadow, quads.end());
  EXPECT_EQ(shadow->Effect, int32_t(fxShadow));
  EXPECT_FLOAT_EQ(shadow->Corners[0].Y + 0.5f, float(20 + font().TextHeight("Wy") / 2 - 8));
}

TEST_F(RichText, TheScaleSizesEmoticons) {
  s.r.UiScale = 1.5f;
  EXPECT_EQ(RichTextWidth(s.r, &font(), ":D"), 24 + 2);
  EXPECT_EQ(RichTextWidth(s.r, &font(), "xD:D"), 2 * 26);
}

TEST(Letters, PolishLettersFoldToAscii) {
  EXPECT_EQ(FoldPolishLetters("\x8F\xF3\xB3"), "Zol");
  EXPECT_EQ(FoldPolishLetters("abc\xE9"), "abc\xE9");
}

TEST(Feeds, AddingResetsTheAgeAndDeletingOutOfRangeDoesNothing) {
  TCommunicator chat;
  for (const char* line : {"a", "b", "c"}) chat.Add(line, 0xFF);
  chat.Age = 200;
  chat.Delete(5);
  EXPECT_EQ(chat.Lines.size(), 3u);
  EXPECT_EQ(chat.Colors.size(), 3u);
  chat.Add("d", 0x00FF00);
  EXPECT_EQ(chat.Age, 0);
  chat.Delete(0);
  EXPECT_EQ(chat.Lines.front(), "b");
  EXPECT_EQ(chat.Colors.back(), 0x00FF00);

  TWpnEvents kills;
  kills.AddEvent("x", 3);
  kills.Age = 99;
  kills.Delete(1);
  EXPECT_EQ(kills.Lines.size(), 1u);
  kills.AddEvent("y", 9);
  EXPECT_EQ(kills.Age, 0);
  EXPECT_EQ(kills.Weapons, (std::vector<int32_t>{3, 9}));
  kills.Clear();
  EXPECT_TRUE(kills.Lines.empty() && kills.Weapons.empty());
}

}  // namespace
