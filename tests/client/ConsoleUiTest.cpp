#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleRig.h"
#include "RenderFixture.h"
#include "media/MediaInput.h"
#include "platform/input/SystemInput.h"

namespace {

// A console whose client has input devices on SDL's event system.
class ConsoleKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    r = std::make_unique<ConsoleRig>();
    ASSERT_EQ(in.Initialize(), 0);
    r->c.Input = &in;
  }
  void TearDown() override {
    r.reset();
    in.Finalize();
    SDL_Quit();
  }
  // A character typed into the window; whether the console took it.
  bool Type(char ch) { return r->console.ConsoleKeyPress(ch); }
  void TypeText(const std::string& text) {
    for (char ch : text) EXPECT_TRUE(Type(ch));
  }
  int32_t TypingSounds() const {
    int32_t n = 0;
    for (const auto& [channel, ch] : r->sounds.channels) n += ch.soundId == 8 && !ch.paused;
    return n;
  }

  input::SystemInput sys;
  TInputDevices in{&sys};
  std::unique_ptr<ConsoleRig> r;
};

}  // namespace

TEST_F(ConsoleKeys, TheConsoleKeyTogglesItAndTheInputDevices) {
  TConsole& con = r->console;
  EXPECT_FALSE(con.ConsoleKeyDown('A'));
  EXPECT_FALSE(con.Open);
  EXPECT_TRUE(in.Initialized());

  // Opening lets the devices go; the character the key types is dropped,
  // whatever the layout makes of it.
  EXPECT_TRUE(con.ConsoleKeyDown(kConsoleKey));
  EXPECT_TRUE(con.Open);
  EXPECT_FALSE(in.Initialized());
  EXPECT_TRUE(Type('\xB8'));
  con.OnKeyUp(kConsoleKey, false);
  EXPECT_EQ(con.Input, "");

  // Closing initialises them again; its character goes nowhere either.
  EXPECT_TRUE(con.ConsoleKeyDown(kConsoleKey));
  EXPECT_FALSE(con.Open);
  EXPECT_TRUE(in.Initialized());
  EXPECT_TRUE(Type('^'));
  EXPECT_FALSE(Type('a'));  // the game's again

  // A dead key types nothing: the next key's character is kept.
  EXPECT_TRUE(con.ConsoleKeyDown(kConsoleKey));
  con.OnKeyUp(kConsoleKey, false);
  EXPECT_FALSE(con.ConsoleKeyDown('A'));
  EXPECT_TRUE(Type('a'));
  EXPECT_EQ(con.Input, "a");

  // Esc closes it too.
  EXPECT_TRUE(Type(27));
  EXPECT_FALSE(con.Open);
  EXPECT_TRUE(in.Initialized());

  // NET_JOIN closes it with the devices back.
  EXPECT_TRUE(con.ConsoleKeyDown(kConsoleKey));
  con.OnKeyUp(kConsoleKey, false);
  con.Input.clear();
  TypeText("net_join");
  EXPECT_TRUE(Type(13));
  EXPECT_FALSE(con.Open);
  EXPECT_TRUE(in.Initialized());
  EXPECT_EQ(r->hooks.calls, std::vector<std::string>{"join"});
}

TEST_F(ConsoleKeys, TypingEditsTheLineAndEnterRunsIt) {
  TConsole& con = r->console;
  con.SetOpen(true);
  TypeText("net_ipx");
  EXPECT_EQ(TypingSounds(), 7);
  EXPECT_TRUE(Type(8));
  EXPECT_EQ(TypingSounds(), 8);
  EXPECT_TRUE(Type('`'));  // the grave accent is never typed
  EXPECT_TRUE(Type('\x01'));
  EXPECT_TRUE(Type('\x7F'));
  EXPECT_EQ(TypingSounds(), 8);
  TypeText(" 10.1.1.1");
  EXPECT_EQ(con.Input, "net_ip 10.1.1.1");
  EXPECT_TRUE(Type(13));
  EXPECT_EQ(con.Input, "");
  EXPECT_EQ(r->hooks.address, "10.1.1.1");
  EXPECT_EQ(con.Log.Lines.back(), "Server's address set to 10.1.1.1.");
  // Backspace on an empty line.
  EXPECT_TRUE(Type(8));
  EXPECT_EQ(con.Input, "");
}

TEST_F(ConsoleKeys, BoundCommandsRunOnRelease) {
  TConsole& con = r->console;
  r->Run("bindcmd \"net_ip 1.1.1.1\" F5");
  r->Run("bindcmd \"net_ip 2.2.2.2\" F5");
  r->Run("bindcmd \"script autoexec\" F6");
  r->fx.Write("Scripts/autoexec.txt", "net_iport 7000\n");

  con.OnKeyUp(116, true);  // the chat line is open
  EXPECT_EQ(r->hooks.address, "127.0.0.1");
  con.SetOpen(true);
  con.OnKeyUp(116, false);
  EXPECT_EQ(r->hooks.address, "127.0.0.1");
  con.SetOpen(false);
  con.OnKeyUp(116, false);
  EXPECT_EQ(r->hooks.address, "1.1.1.1");  // the first of the two
  con.OnKeyUp(117, false);                 // a bound key may start a script
  EXPECT_EQ(r->hooks.infoPort, "7000");
  const size_t lines = con.Log.Lines.size();
  con.OnKeyUp(118, false);
  EXPECT_EQ(con.Log.Lines.size(), lines);
}

TEST(ConsoleView, OpeningLinesAndTrim) {
  ConsoleRig r;
  r.console.AddOpeningLines();
  EXPECT_EQ(r.console.Log.Lines, (std::vector<std::string>{"Kavalor Net 2007 1.7.6 console", std::string(47, '='),
                                                            " ", "Type 'help' to get more info."}));
  EXPECT_EQ(r.console.Log.Colors, (std::vector<int32_t>{0xFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

  EXPECT_EQ(ConsoleLinesThatFit(480, 40), 8);
  EXPECT_EQ(ConsoleLinesThatFit(100, 7), 9);
  EXPECT_EQ(ConsoleLinesThatFit(480, 0), 320);  // no font: no division by 0
  EXPECT_EQ(ConsoleLinesThatFit(0, 10), 0);
  for (int32_t i = 0; i < 10; ++i) r.console.Log.Add("line " + std::to_string(i), 0xFFFFFF);
  r.console.Trim(ConsoleLinesThatFit(480, 40));
  ASSERT_EQ(r.console.Log.Lines.size(), 8u);
  EXPECT_EQ(r.console.Log.Lines.front(), "line 2");
  EXPECT_EQ(r.console.Log.Lines.back(), "line 9");
  r.console.Trim(0);
  EXPECT_TRUE(r.console.Log.Lines.empty());
}

namespace {

uint32_t Rgb(const fixture::TQuad& q) { return q.Colors[0] & 0xFFFFFF; }
// The quad's top left and bottom right as the caller gave them.
void ExpectBox(const fixture::TQuad& q, float left, float top, float right, float bottom) {
  EXPECT_NEAR(q.Corners[0].X, left, 0.51f);
  EXPECT_NEAR(q.Corners[0].Y, top, 0.51f);
  EXPECT_NEAR(q.Corners[2].X, right, 0.51f);
  EXPECT_NEAR(q.Corners[2].Y, bottom, 0.51f);
}

}  // namespace

TEST(ConsoleView, OverlayDrawsBoxLinesInputAndCaret) {
  fixture::RecordingRig rig(640, 480, KAV_GAME_DIR "/Fonts");
  ASSERT_TRUE(rig.bank);
  TBitmapFont& font = *rig.bank->ScoreFont;
  ASSERT_TRUE(font.Loaded());
  const int32_t h = font.TextHeight("Wy");
  ASSERT_GT(h, 0);

  ConsoleRig r;
  r.console.Log.Add("ab", kConsoleRed);
  r.console.Log.Add("cd", kConsoleWhite);
  r.console.Input = "x";
  os::FakeClock clock;
  clock.tick = 1000;  // an even half second: the caret shows
  rig.ClearLog();
  DrawConsole(r.console, rig.graph, font, clock);
  const auto quads = rig.Quads();
  ASSERT_EQ(quads.size(), 7u);
  EXPECT_EQ(quads[0].Image, "");
  EXPECT_EQ(quads[0].Effect, 4);  // multiply
  EXPECT_EQ(Rgb(quads[0]), 0xFF0000u);
  ExpectBox(quads[0], 0, 0, 640, float((480 / 1.5 / h + 1) * h));
  const uint32_t colours[] = {kConsoleRed, kConsoleRed, kConsoleWhite, kConsoleWhite, kConsoleWhite};
  for (size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quads[i].Image.rfind("font", 0), 0u) << quads[i].Image;
    EXPECT_EQ(quads[i].Effect, 2);
    EXPECT_EQ(Rgb(quads[i]), colours[i - 1]);
  }
  // Rows by line: the input line under the log.
  EXPECT_LT(quads[1].Corners[0].Y, float(h));
  EXPECT_GE(quads[3].Corners[0].Y, float(h) - 1);
  EXPECT_GE(quads[5].Corners[0].Y, float(2 * h) - 1);
  EXPECT_EQ(quads[6].Image, "");
  EXPECT_EQ(quads[6].Effect, 1);  // add
  EXPECT_EQ(Rgb(quads[6]), 0x808080u);
  const float caretX = float(font.TextWidth("x"));
  ExpectBox(quads[6], caretX, float(2 * h), caretX + float(font.TextWidth("W")), float(3 * h));

  // Half a second later the caret is off, then on again.
  for (uint32_t t : {1499u, 1500u, 2000u}) {
    clock.tick = t;
    rig.ClearLog();
    DrawConsole(r.console, rig.graph, font, clock);
    EXPECT_EQ(rig.Quads().size(), (t / 500) % 2 == 0 ? 7u : 6u) << t;
  }
}

TEST(ConsoleView, AMissingFontDrawsOnlyTheBox) {
  fixture::RecordingRig rig(640, 480);
  ASSERT_TRUE(rig.bank);
  TBitmapFont& font = *rig.bank->ScoreFont;
  ASSERT_FALSE(font.Loaded());
  ConsoleRig r;
  for (int32_t i = 0; i < 400; ++i) r.console.Log.Add("line", kConsoleWhite);
  r.console.Input = "typed";
  r.console.Trim(ConsoleLinesThatFit(480, font.TextHeight("Wy")));
  EXPECT_EQ(r.console.Log.Lines.size(), 320u);
  os::FakeClock clock;
  rig.ClearLog();
  DrawConsole(r.console, rig.graph, font, clock);
  const auto quads = rig.Quads();
  ASSERT_GE(quads.size(), 1u);
  ExpectBox(quads[0], 0, 0, 640, 320);
  for (size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(quads[i].Image, "") << i;
}
