// The main loop's tick on a form with its offscreen window.
#include <gtest/gtest.h>

#include "GameFolder.h"
#include "client/Console.h"
#include "client/Menus.h"
#include "platform/os/IniFile.h"
#include "platform/sound/RecordingSound.h"
#include "world/Geometry.h"

namespace {

class Loop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    rig = std::make_unique<FormRig>(g.Root(), g.Config);
    ASSERT_TRUE(rig->form->FormCreate());
    c().ScaleX = c().ScaleY = 1;
    ASSERT_EQ(rig->form->Input.Initialize(), 0);
  }
  void TearDown() override {
    rig.reset();
    WindowTest::TearDown();
  }
  TClient& c() { return rig->c; }
  TMainForm& form() { return *rig->form; }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(form().Window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    Push(e);
  }
  void RightButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(form().Window());
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  void Move(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(form().Window());
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  void Tick() {
    form().PumpEvents();
    form().LoopProcess(form().Loop);
  }

  GameFolder g;
  std::unique_ptr<FormRig> rig;
};

TEST_F(Loop, TheRightButtonDragsTheWindowInTheMenusOnly) {
  struct Row {
    bool inGame;
    int dx, dy;
    int windowDX, windowDY;
    float cursorDX, cursorDY;
  } rows[] = {{false, 30, -20, 30, -20, 0, 0}, {true, 30, -20, 0, 0, 15, -10}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.inGame);
    c().World->InGame = r.inGame;
    c().CursorX = c().CursorY = 200;
    int x0 = 0, y0 = 0;
    SDL_SetWindowPosition(form().Window(), 100, 100);
    SDL_GetWindowPosition(form().Window(), &x0, &y0);
    RightButton(true);
    Move(r.dx, r.dy);
    Tick();
    int x1 = 0, y1 = 0;
    SDL_GetWindowPosition(form().Window(), &x1, &y1);
    EXPECT_EQ(x1 - x0, r.windowDX);
    EXPECT_EQ(y1 - y0, r.windowDY);
    EXPECT_FLOAT_EQ(c().CursorX, 200 + r.cursorDX);
    EXPECT_FLOAT_EQ(c().CursorY, 200 + r.cursorDY);
    RightButton(false);
    Tick();
  }
}

TEST_F(Loop, CursorMovesByHalfTheMouseAndStaysOnTheScreen) {
  struct Row {
    float sensitivity;
    int dx, dy;
    float x, y;
  } rows[] = {{1, 40, 20, 120, 110}, {0, 400, 400, 100, 100}, {1, -1000, 2000, 0, 480}, {2, 10, -10, 110, 90}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sensitivity);
    c().Config.MouseSensitivity = r.sensitivity;
    c().CursorX = c().CursorY = 100;
    Move(r.dx, r.dy);
    Tick();
    EXPECT_FLOAT_EQ(c().CursorX, r.x);
    EXPECT_FLOAT_EQ(c().CursorY, r.y);
  }
}

TEST_F(Loop, TheSniperScopeHoldsTheCursorNearTheCentre) {
  TWorld& w = *c().World;
  w.InGame = true;  // the menus stay up, so no game tick runs
  w.Match.LocalSlot = 0;
  TPlayer& p = w.Match.Players[0];
  p.Weapon = 7;
  p.MoveTimer = 0;
  c().ScaleX = 2;
  c().ScaleY = 1.5f;
  c().CursorX = 2 * (320 + 1500);
  c().CursorY = 1.5f * (240 + 800);
  Tick();
  EXPECT_NEAR(Distance(320, 240, c().CursorX / 2, c().CursorY / 1.5f), 1100, 0.05);
  EXPECT_GT(c().CursorX, float(c().ScreenWidth));

  // Moving, or another weapon: the screen's edge holds it.
  for (int32_t moveTimer : {5, 0}) {
    p.MoveTimer = moveTimer;
    p.Weapon = moveTimer ? 7 : 3;
    c().CursorX = 5000;
    c().CursorY = -40;
    Tick();
    EXPECT_FLOAT_EQ(c().CursorX, float(c().ScreenWidth));
    EXPECT_FLOAT_EQ(c().CursorY, 0);
  }
}

TEST_F(Loop, SpaceEndsTheCredits) {
  c().CreditsOn = true;
  c().CreditsPos = 480;
  Key(SDL_SCANCODE_SPACE, true);
  Tick();
  EXPECT_TRUE(c().CreditsOn);
  Key(SDL_SCANCODE_SPACE, false);
  Tick();
  EXPECT_FALSE(c().CreditsOn);
  EXPECT_EQ(c().CreditsPos, 478);

  // Without it they end on the 1081st tick.
  c().CreditsOn = true;
  c().CreditsPos = 480;
  int ticks = 0;
  while (c().CreditsOn && ticks < 2000) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 1081);
}

TEST_F(Loop, WithoutACdTheMapMusicPlays) {
  auto sound = std::make_unique<audio::RecordingSound>();
  audio::RecordingSound& s = *sound;
  s.Init(44100, 128, 0);
  c().Sound = std::move(sound);
  c().SoundOn = true;
  c().MenuMode = false;
  g.Write("Music/track.ogg", "music");
  TWorld& w = *c().World;
  w.Map.MapMusic = "track.ogg";
  c().CdTrack = 3;
  Tick();
  EXPECT_EQ(c().CdTrack, -1);
  ASSERT_FALSE(w.ChatFeed.Lines.empty());
  EXPECT_EQ(w.ChatFeed.Lines.back(), "No CD-Audio found! CD player disabled!");
  EXPECT_EQ(w.ChatFeed.Colors.back(), 0x808000);
  EXPECT_EQ(w.HistoryFeed.Lines.back(), "No CD-Audio found! CD player disabled!");
  EXPECT_NE(std::find(s.log.begin(), s.log.end(), "Stream_Open " + g.Path("Music/track.ogg") + " 2"), s.log.end());
  // Not asked again.
  Tick();
  EXPECT_EQ(w.ChatFeed.Lines.size(), 1u);
}

TEST_F(Loop, PositionalChannelsFollowTheListener) {
  auto sound = std::make_unique<audio::RecordingSound>();
  audio::RecordingSound& s = *sound;
  s.Init(44100, 128, 0);
  c().Sound = std::move(sound);
  c().SoundOn = true;
  c().SoundVolume = 255;
  c().MenuMode = false;  // a game without a session: only the channels are kept up
  TWorld& w = *c().World;
  const int sample = s.Sample_Load(-1, "shot.ogg", audio::kModeNormal);
  struct Row {
    int32_t localSlot;
    float listenerX, listenerY;
  } rows[] = {{0, 1000, 1000}, {-1, 2000, 2000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.localSlot);
    w.Match.LocalSlot = r.localSlot;
    w.Match.Players[0].X = 1000;
    w.Match.Players[0].Y = 1000;
    // With no local player the middle of the view listens.
    w.Match.ZoomX = w.Match.ZoomY = 1;
    w.Match.CameraX = 2000 - 320;
    w.Match.CameraY = 2000 - 240;
    const int far = s.PlaySound(-1, sample), same = s.PlaySound(-1, sample), right = s.PlaySound(-1, sample);
    w.SoundChannels = {{far, 4, 1, 0, int32_t(r.listenerX) + 1201, int32_t(r.listenerY)},
                       {same, 4, 1, 0, int32_t(r.listenerX), int32_t(r.listenerY) + 300},
                       {right, 4, 1, 0, int32_t(r.listenerX) + 200, int32_t(r.listenerY)}};
    Tick();
    EXPECT_EQ(s.channels[far].volume, 0);
    EXPECT_EQ(s.channels[same].pan, 128);
    EXPECT_GT(s.channels[same].volume, 0);
    EXPECT_EQ(s.channels[right].pan, 128 + 63);
    s.StopSound(audio::kAllChannels);
    Tick();
    EXPECT_TRUE(w.SoundChannels.empty());
  }
}

}  // namespace

// The key left of 1 opens the console through the window's own key events;
// a typed line runs, Esc closes it again.
TEST_F(Loop, TheConsoleKeyOpensTheConsoleAndTypedLinesRun) {
  Key(SDL_SCANCODE_GRAVE, true);
  Key(SDL_SCANCODE_GRAVE, false);
  form().PumpEvents();
  ASSERT_TRUE(form().Console().Open);
  const size_t lines = c().ConsoleLog.Lines.size();
  for (char ch : std::string("help")) {
    char k = ch;
    form().FormKeyPress(k);
  }
  char enter = 13;
  form().FormKeyPress(enter);
  EXPECT_GT(c().ConsoleLog.Lines.size(), lines + 1);
  char esc = 27;
  form().FormKeyPress(esc);
  EXPECT_FALSE(form().Console().Open);
}

namespace {

void TypeText(TMainForm& f, const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(f.Window());
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

}  // namespace

// A match's keys: the chat key opens the chat line, F1 switches it to the
// team while it is open, the Esc that closes it opens no menu; the next Esc does.
TEST_F(Loop, ChatLineAndInGameMenuKeys) {
  TWorld& w = *c().World;
  w.InGame = true;
  w.OwnTeam = teamRed;
  w.Match.LocalSlot = -1;
  c().MenuMode = false;
  c().PlayerName = "Ann";
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_LSHIFT, false);
  form().PumpEvents();
  ASSERT_TRUE(c().ChatOpen);
  EXPECT_FALSE(c().ChatTeam);
  Key(SDL_SCANCODE_F1, true);
  form().PumpEvents();
  EXPECT_TRUE(c().ChatTeam);
  EXPECT_TRUE(w.ChatFeed.Lines.empty());  // consumed: no map-item save
  c().ChatOpenedAt -= 1000;               // the opening key is long past
  TypeText(form(), "gg");
  Key(SDL_SCANCODE_ESCAPE, true);
  form().PumpEvents();
  EXPECT_FALSE(c().ChatOpen);
  EXPECT_EQ(c().ChatLine, "");
  EXPECT_FALSE(c().InGameMenuOpen);
  Key(SDL_SCANCODE_ESCAPE, true);
  form().PumpEvents();
  EXPECT_TRUE(c().InGameMenuOpen);
  EXPECT_EQ(form().Menus().InGameMenuWindow.Edit(menu::kInGameName)->Text, "Ann");

  // F1 with the chat line closed and no local player saves the map items:
  // this world has no map, so the save is refused with a red line.
  c().InGameMenuOpen = false;
  Key(SDL_SCANCODE_F1, true);
  form().PumpEvents();
  ASSERT_EQ(w.ChatFeed.Colors.size(), 1u);
  EXPECT_EQ(w.ChatFeed.Colors[0], 0x0000FF);
}

// The question box takes the typed text and Enter; Esc cancels; no hotkey
// or console key acts while it is up.
TEST_F(Loop, TheQuestionBoxAnswersOrCancels) {
  TypeText(form(), "DM_Far");
  Key(SDL_SCANCODE_GRAVE, true);
  Key(SDL_SCANCODE_BACKSPACE, true);
  Key(SDL_SCANCODE_RETURN, true);
  std::string text = "x";
  ASSERT_TRUE(form().AskText("Enter name", "x=", text));
  EXPECT_EQ(text, "xDM_Fa");
  EXPECT_FALSE(form().Console().Open);
  EXPECT_EQ(form().Menus().InputBoxWindow.Panel(0)->Caption, "Enter name");

  TypeText(form(), "abc");
  Key(SDL_SCANCODE_ESCAPE, true);
  text = "kept";
  EXPECT_FALSE(form().AskText("Enter name", "x=", text));
  EXPECT_EQ(text, "kept");
}

// A network wait takes only a quit request from the window's events: a key
// pressed meanwhile is handled by the loop afterwards, not inside the wait.
TEST_F(Loop, AWaitPassLeavesKeysForTheLoop) {
  Key(SDL_SCANCODE_GRAVE, true);
  EXPECT_TRUE(form().WaitPass());
  EXPECT_FALSE(form().Console().Open);
  form().PumpEvents();
  EXPECT_TRUE(form().Console().Open);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(form().WaitPass());
}

// RENAME shows the new name in both name boxes: the join takes it from
// there, and the program's end writes it back to "user.ini".
TEST_F(Loop, RenameFillsTheNameBoxesAndOutlastsTheProgram) {
  form().Console().ExecuteConsoleCommand("rename Zed", false);
  const TMEdit* join = form().Menus().JoinWindow.Edit(menu::kJoinName);
  const TMEdit* local = form().Menus().LocalGameWindow.Edit(menu::kLocalName);
  ASSERT_NE(join, nullptr);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(join->Text, "Zed");
  EXPECT_EQ(local->Text, "Zed");
  EXPECT_EQ(c().PlayerName, "Zed");
  form().FormDestroy();
  EXPECT_EQ(os::IniFile(g.Path("Config/user.ini")).ReadString("Player", "name", ""), "Zed");
}
