// The whole client in process: start-up settings, window, assets, a hooked
// local match and the run loop, on a clock that advances a tenth of a second
// each pass (four ticks), with no rest between passes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFolder.h"
#include "WindowEvents.h"
#include "client/Assets.h"
#include "client/Game.h"

namespace {

struct Walk {
  float y0 = 0, y1 = 0;
  bool started = false, alive = false, inGameAtEnd = false;
  int32_t players = 0;
  int64_t ticks = 0;
  std::string chat;
};

// Starts the hooked match, holds W (walk forward) from tick 20 to tick 60
// and runs until tick 400.
Walk PlayHookedMatch(StartupState st, const std::string& match, const std::string& shots) {
  os::FakeClock clock;
  TRunOptions o;
  o.Clock = &clock;
  o.Pace = false;
  o.LocalMatch = match;
  o.CloseAfterTicks = 400;
  o.BeforePass = [&clock](TMainForm&) {
    clock.counter += 100000;
    clock.tick += 100;
  };
  Walk walk;
  o.OnTick = [&](TMainForm& f) {
    TWorld& w = *f.Client().World;
    const TPlayer& me = w.Match.Players[0];
    switch (f.TickCount) {
      case 1: {
        walk.started = w.InGame && !f.Client().MenuMode;
        walk.players = w.Match.ActiveSlots;
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = SDL_GetWindowID(f.Window());
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        break;
      }
      case 20:
        walk.y0 = me.Y;
        walk.alive = !me.Dead && !me.Absent;
        PushKey(f, SDL_SCANCODE_W, true);
        break;
      case 60:
        walk.y1 = me.Y;
        PushKey(f, SDL_SCANCODE_W, false);
        Snapshot(f, shots);
        break;
      case 400: walk.inGameAtEnd = w.InGame; break;
    }
    walk.ticks = f.TickCount;
    if (!w.ChatFeed.Lines.empty()) walk.chat = w.ChatFeed.Lines.back();
  };
  StartupServices svc = StartupServices::System();
  EXPECT_EQ(RunGame(st, svc, o), 0);
  return walk;
}

using EndToEnd = WindowTest;

TEST_F(EndToEnd, TheHookStartsAMatchThatIsPlayed) {
  GameFolder g;
  g.WriteSampleMap("DM_Sample");
  g.WriteWaterFrames();
  WriteFlatPictures(g);
  const Walk walk = PlayHookedMatch(g.State(), "DM_Sample 3", "fixture_match");
  EXPECT_TRUE(walk.started) << walk.chat;
  EXPECT_EQ(walk.players, 4);
  EXPECT_TRUE(walk.alive);
  EXPECT_LT(walk.y1, walk.y0 - 20) << "W held for 40 ticks moves the player up the screen";
  EXPECT_EQ(walk.ticks, 400);
  EXPECT_TRUE(walk.inGameAtEnd);
}

TEST_F(EndToEnd, ABrokenMapStaysInTheMenus) {
  GameFolder g;
  g.WriteWaterFrames();
  WriteFlatPictures(g);
  g.Write("Maps/DM_Broken/map.kav3", std::string(1000, '\0'));
  os::FakeClock clock;
  TRunOptions o;
  o.Clock = &clock;
  o.Pace = false;
  o.LocalMatch = "DM_Broken 3";
  o.CloseAfterTicks = 8;
  o.BeforePass = [&clock](TMainForm&) { clock.counter += 100000; };
  bool menus = true;
  std::string chat;
  o.OnTick = [&](TMainForm& f) {
    menus = menus && f.Client().MenuMode && !f.Client().World->InGame;
    const auto& lines = f.Client().World->ChatFeed.Lines;
    if (!lines.empty()) chat = lines.back();
    if (f.TickCount == 4) Snapshot(f, "menu");
  };
  StartupState st = g.State();
  StartupServices svc = StartupServices::System();
  EXPECT_EQ(RunGame(st, svc, o), 0);
  EXPECT_TRUE(menus);
  EXPECT_NE(chat.find("unknown size"), std::string::npos) << chat;
}

TEST_F(EndToEnd, TheDefaultMapWithThreeBots) {
  SKIP_WITHOUT_DEFAULT_DATA("Maps/DM_WenHut/map.kav3");
  BuiltGameCopy game;
  StartupState st = game.State();
  st.Config.ScreenWidth = 640;
  st.Config.ScreenHeight = 480;
  const Walk walk = PlayHookedMatch(st, "DM_WenHut 3", "wenhut_match");
  EXPECT_TRUE(walk.started) << walk.chat;
  EXPECT_EQ(walk.players, 4);
  EXPECT_TRUE(walk.alive);
  EXPECT_LT(walk.y1, walk.y0 - 20) << "W held for 40 ticks moves the player up the screen";
  EXPECT_EQ(walk.ticks, 400);
  EXPECT_TRUE(walk.inGameAtEnd);
}

}  // namespace
