// The whole client driven the way a player drives it: only SDL events (the
// mouse moved onto a widget and clicked, keys, typed text) go in, through
// the menus into a local match on the default map and back out. The loop
// runs on a fake clock that gains one tick's 25 ms before every pass, so
// each pass runs exactly one tick and one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>

#include "GameFolder.h"
#include "WindowEvents.h"
#include "client/Game.h"
#include "client/Menus.h"
#include "platform/sound/Sound.h"
#include "world/World.h"

namespace {

// The steps of a walk, one at a time: a step runs once per pass of the loop,
// before the events are pumped, until it reports itself done. After the last
// one the window closes.
class Script {
 public:
  using Run = std::function<bool(TMainForm&)>;
  void Until(std::string name, Run run) { steps_.push_back({std::move(name), std::move(run)}); }
  void Do(std::string name, std::function<void(TMainForm&)> act) {
    Until(std::move(name), [act = std::move(act)](TMainForm& f) {
      act(f);
      return true;
    });
  }
  void Pass(TMainForm& f) {
    if (at_ == steps_.size()) {
      f.Quit();
      return;
    }
    if (steps_[at_].run(f)) ++at_;
  }
  bool Finished() const { return at_ == steps_.size(); }
  std::string Stuck() const { return Finished() ? std::string() : steps_[at_].name; }

 private:
  struct Step {
    std::string name;
    Run run;
  };
  std::vector<Step> steps_;
  size_t at_ = 0;
};

struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float X() const { return (left + right) / 2; }
  float Y() const { return (top + bottom) / 2; }
  bool Holds(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};
using Locate = std::function<ScreenRect(TMainForm&)>;
using MenuWindow = TGuiWindow TMenus::*;

// A button or edit box in screen pixels: its design rectangle times the
// scales, as the toolkit hit-tests it.
Locate Widget(MenuWindow window, int32_t index) {
  return [window, index](TMainForm& f) {
    TGuiWindow& w = f.Menus().*window;
    int32_t l = 0, t = 0, wd = 0, h = 0;
    if (const TMButton* b = w.Button(index)) l = b->Left, t = b->Top, wd = b->Width, h = b->Height;
    if (const TMEdit* e = w.Edit(index)) l = e->Left, t = e->Top, wd = e->Width, h = e->Height;
    EXPECT_GT(wd, 0) << "widget " << index << " is no button or box";
    const TClient& c = f.Client();
    return ScreenRect{float(l) * c.ScaleX, float(t) * c.ScaleY, float(l + wd) * c.ScaleX, float(t + h) * c.ScaleY};
  };
}

// The row of a plain list that shows the item: rows of the menu font's
// height from the list's top, as wide as their text.
Locate ListRow(MenuWindow window, int32_t index, std::string item) {
  return [window, index, item](TMainForm& f) {
    const TMStrLst* l = (f.Menus().*window).List(index);
    EXPECT_NE(l, nullptr) << "widget " << index << " is no list";
    if (!l) return ScreenRect{};
    const TClient& c = f.Client();
    const auto& items = l->Items;
    const int32_t row = int32_t(std::find(items.begin(), items.end(), item) - items.begin());
    EXPECT_TRUE(row >= l->First && row < l->First + l->Rows && row < int32_t(items.size())) << item;
    const float h = float(f.PFont.TextHeight("Wy"));
    const float top = std::trunc(float(l->Top) * c.ScaleY) + h * float(row - l->First);
    const float left = float(l->Left) * c.ScaleX;
    return ScreenRect{left, top, left + float(f.PFont.TextWidth(item)), top + h};
  };
}

// Menu input is taken only once the fade is through.
bool Settled(TMainForm& f) { return f.Client().FadeCounter == 15; }

// Mouse motion until the cursor is on the spot (a tick moves it by half the
// motion times the sensitivity and the scale), then a press and a release
// of the left button, a tick each. A click with a false `when` is left out.
void Click(Script& s, const std::string& name, Locate where, std::function<bool(TMainForm&)> when = nullptr) {
  auto skip = std::make_shared<bool>(false);
  auto tries = std::make_shared<int>(0);
  s.Until(name + ": wait for the fade", [=](TMainForm& f) {
    *skip = when && !when(f);
    return *skip || Settled(f);
  });
  s.Until(name + ": move onto it", [=](TMainForm& f) {
    if (*skip) return true;
    const TClient& c = f.Client();
    const ScreenRect r = where(f);
    const float dx = r.X() - c.CursorX, dy = r.Y() - c.CursorY;
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return true;
    if (++*tries > 8) {
      ADD_FAILURE() << name << ": the cursor stays at " << c.CursorX << ", " << c.CursorY;
      return true;
    }
    const float sens = c.Config.MouseSensitivity;
    PushMotion(f, int32_t(std::lround(dx * 2 / c.ScaleX / sens)), int32_t(std::lround(dy * 2 / c.ScaleY / sens)));
    return false;
  });
  s.Do(name + ": press", [=](TMainForm& f) {
    if (*skip) return;
    EXPECT_TRUE(where(f).Holds(f.Client().CursorX, f.Client().CursorY)) << name;
    PushButton(f, SDL_BUTTON_LEFT, true);
  });
  s.Do(name + ": release", [=](TMainForm& f) {
    if (!*skip) PushButton(f, SDL_BUTTON_LEFT, false);
  });
}

void Key(Script& s, const std::string& name, SDL_Scancode sc) {
  s.Do(name + " down", [sc](TMainForm& f) { PushKey(f, sc, true); });
  s.Do(name + " up", [sc](TMainForm& f) { PushKey(f, sc, false); });
}

// Letters and digits as a keyboard types them: key down, its text, key up.
void Type(Script& s, const std::string& text) {
  for (char ch : text)
    s.Do(std::string("type ") + ch, [ch](TMainForm& f) {
      const SDL_Scancode sc = SDL_GetScancodeFromKey(SDL_Keycode(ch));
      PushKey(f, sc, true);
      PushText(f, std::string(1, ch));
      PushKey(f, sc, false);
    });
}

void Wait(Script& s, int32_t ticks) {
  auto left = std::make_shared<int32_t>(ticks);
  s.Until("wait " + std::to_string(ticks) + " ticks", [left](TMainForm&) { return --*left <= 0; });
}

// The sound back end with a record of the streams opened and their handles.
class StreamLog final : public audio::FSound {
 public:
  explicit StreamLog(std::unique_ptr<audio::FSound> inner) : s_(std::move(inner)) {}
  std::vector<std::pair<std::string, int>> Opened;

  void SetOutput(int o) override { s_->SetOutput(o); }
  void SetBufferSize(int ms) override { s_->SetBufferSize(ms); }
  bool Init(int rate, int channels, uint32_t flags) override { return s_->Init(rate, channels, flags); }
  void Close() override { s_->Close(); }
  int Sample_Load(int slot, const std::string& file, uint32_t mode) override {
    return s_->Sample_Load(slot, file, mode);
  }
  void Sample_Free(int sample) override { s_->Sample_Free(sample); }
  int PlaySoundEx(int channel, int sample, bool paused) override { return s_->PlaySoundEx(channel, sample, paused); }
  int Stream_Open(const std::string& file, uint32_t mode) override {
    const int h = s_->Stream_Open(file, mode);
    Opened.emplace_back(file, h);
    return h;
  }
  int Stream_PlayEx(int channel, int stream, bool paused) override {
    return s_->Stream_PlayEx(channel, stream, paused);
  }
  bool Stream_Stop(int stream) override { return s_->Stream_Stop(stream); }
  bool Stream_Close(int stream) override { return s_->Stream_Close(stream); }
  bool SetVolume(int channel, int volume) override { return s_->SetVolume(channel, volume); }
  bool SetPan(int channel, int pan) override { return s_->SetPan(channel, pan); }
  bool SetPaused(int channel, bool paused) override { return s_->SetPaused(channel, paused); }
  bool StopSound(int channel) override { return s_->StopSound(channel); }
  bool IsPlaying(int channel) override { return s_->IsPlaying(channel); }

 private:
  std::unique_ptr<audio::FSound> s_;
};

// The game on a copy of the built folder at 800 x 600 (scales 1.25), run
// until the script is through; a script that hangs ends at the tick limit.
struct Walk {
  BuiltGameCopy game;
  Script script;
  StreamLog* sound = nullptr;

  void Run() {
    StartupState st = game.State();
    st.Config.ScreenWidth = 800;
    st.Config.ScreenHeight = 600;
    st.Config.FullScreen = 0;
    ASSERT_GT(st.Config.MouseSensitivity, 0.0f);
    os::FakeClock clock;
    TRunOptions o;
    o.Clock = &clock;
    o.Pace = false;
    o.CloseAfterTicks = 5000;
    o.BeforePass = [this, &clock](TMainForm& f) {
      clock.counter += 25000;
      clock.tick += 25;
      TClient& c = f.Client();
      if (!sound && c.Sound) {
        auto log = std::make_unique<StreamLog>(std::move(c.Sound));
        sound = log.get();
        c.Sound = std::move(log);
      }
      script.Pass(f);
    };
    StartupServices svc = StartupServices::System();
    EXPECT_EQ(RunGame(st, svc, o), 0);
    EXPECT_TRUE(script.Finished()) << "stopped at: " << script.Stuck();
  }
};

TClient& C(TMainForm& f) { return f.Client(); }
TWorld& W(TMainForm& f) { return *f.Client().World; }

// The main menu's "Local game", then the bot count typed into its box.
void ToLocalGameWithThreeBots(Script& s) {
  s.Do("the main menu is up", [](TMainForm& f) {
    EXPECT_TRUE(C(f).MenuMode);
    EXPECT_EQ(f.Menus().CurrentWindow(), &f.Menus().MainMenuWindow);
  });
  Click(s, "Local game", Widget(&TMenus::MainMenuWindow, 1));
  s.Until("the local-game window", [](TMainForm& f) { return C(f).LocalGameShown && Settled(f); });
  Click(s, "the bots box", Widget(&TMenus::LocalGameWindow, menu::kLocalBots));
  s.Do("the box has the focus",
       [](TMainForm& f) { EXPECT_TRUE(f.Menus().LocalGameWindow.Edit(menu::kLocalBots)->Focused); });
  Key(s, "Backspace", SDL_SCANCODE_BACKSPACE);
  Type(s, "3");
  s.Do("the box reads 3", [](TMainForm& f) { EXPECT_EQ(f.Menus().LocalGameWindow.Edit(menu::kLocalBots)->Text, "3"); });
}

std::string Slurp(const std::string& path) { return GameFolder::ReadFrom(path); }

using MenuWalk = WindowTest;

TEST_F(MenuWalk, AFreeForAllFromTheMenusWithShotsChatAndLeave) {
  SKIP_WITHOUT_DEFAULT_DATA("Maps/DM_WenHut/map.kav3");
  Walk walk;
  Script& s = walk.script;
  const std::string screens = walk.game.Root() + "/Screens/";
  struct Seen {
    std::array<float, 4> x{}, y{};
    int64_t tick = 0;
    size_t opened = 0;
  };
  auto seen = std::make_shared<Seen>();

  ToLocalGameWithThreeBots(s);
  Click(s, "DM_WenHut in the map list", ListRow(&TMenus::LocalGameWindow, kLocalMapList, "DM_WenHut"));
  s.Do("the map is chosen", [](TMainForm& f) {
    TGuiWindow& w = f.Menus().LocalGameWindow;
    const TMStrLst* maps = w.List(kLocalMapList);
    ASSERT_GE(maps->Selected, 0);
    EXPECT_EQ(maps->Items[size_t(maps->Selected)], "DM_WenHut");
    EXPECT_EQ(w.Edit(kLocalMapName)->Text, "DM_WenHut");
    EXPECT_TRUE(w.List(kLocalRotation)->Items.empty()) << "one click only selects";
    Snapshot(f, "menu_walk_local_game");
  });
  Click(s, "Start game", Widget(&TMenus::LocalGameWindow, menu::kLocalStart));
  s.Until("the match runs", [](TMainForm& f) { return W(f).InGame; });
  s.Do("a free-for-all of four on DM_WenHut", [seen](TMainForm& f) {
    const TWorld& w = W(f);
    EXPECT_EQ(w.Map.MapName, "DM_WenHut");
    EXPECT_EQ(w.GameType, 0);
    EXPECT_TRUE(w.LocalGame);
    EXPECT_FALSE(C(f).MenuMode);
    EXPECT_EQ(w.Match.ActiveSlots, 4);
    EXPECT_EQ(w.Match.LocalSlot, 0);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(w.Match.Players[i].Team, teamNone) << i;
      EXPECT_FALSE(w.Match.Players[i].Absent) << i;
      seen->x[i] = w.Match.Players[i].X;
      seen->y[i] = w.Match.Players[i].Y;
    }
    seen->tick = f.TickCount;
  });
  Wait(s, 80);
  s.Do("the match went on", [seen](TMainForm& f) {
    const TWorld& w = W(f);
    EXPECT_TRUE(w.InGame);
    // A tick for every pass since the look: its own and the 80 of the wait.
    EXPECT_EQ(f.TickCount, seen->tick + 81);
    int moved = 0;
    for (size_t i = 0; i < 4; ++i) moved += w.Match.Players[i].X != seen->x[i] || w.Match.Players[i].Y != seen->y[i];
    EXPECT_GE(moved, 1) << "the bots move about";
    Snapshot(f, "menu_walk_match");
  });

  // F12: the frame as JPEG, the next free number each time.
  Key(s, "F12", SDL_SCANCODE_F12);
  s.Do("screen1.jpg is the frame", [screens](TMainForm& f) {
    ASSERT_TRUE(fs::exists(screens + "screen1.jpg"));
    EXPECT_FALSE(fs::exists(screens + "screen2.jpg"));
    TBitmapEx shot;
    shot.LoadJPEG(Slurp(screens + "screen1.jpg"));
    int w = 0, h = 0;
    SDL_GetWindowSize(f.Window(), &w, &h);
    EXPECT_EQ(shot.Width(), w);
    EXPECT_EQ(shot.Height(), h);
    EXPECT_EQ(w, 800);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < shot.Height(); y += 7)
      for (int32_t x = 0; x < shot.Width(); x += 7) {
        const uint8_t* p = shot.ScanLine(y) + size_t(x) * size_t(shot.BitsPerPixel() / 8);
        colours.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
      }
    EXPECT_GT(colours.size(), 50u) << "a frame of the match, not a flat picture";
  });
  Key(s, "F12 again", SDL_SCANCODE_F12);
  s.Do("screen2.jpg beside it", [screens](TMainForm&) {
    EXPECT_TRUE(fs::exists(screens + "screen2.jpg"));
    EXPECT_FALSE(fs::exists(screens + "screen3.jpg"));
  });

  // The chat key opens the line; what is typed within 50 ms of that is the
  // opening key's own and stays out.
  s.Do("Shift (the chat key) down", [](TMainForm& f) { PushKey(f, SDL_SCANCODE_LSHIFT, true); });
  s.Do("Shift up, and x typed 25 ms later", [](TMainForm& f) {
    PushKey(f, SDL_SCANCODE_LSHIFT, false);
    PushKey(f, SDL_SCANCODE_X, true);
    PushText(f, "x");
    PushKey(f, SDL_SCANCODE_X, false);
  });
  s.Do("the line is open and empty", [](TMainForm& f) {
    EXPECT_TRUE(C(f).ChatOpen);
    EXPECT_EQ(C(f).ChatOpenedAt, C(f).Clock->TickCount() - 50) << "opened two passes ago";
    EXPECT_EQ(C(f).ChatLine, "");
  });
  Type(s, "hi");
  s.Do("then typed", [](TMainForm& f) {
    EXPECT_EQ(C(f).ChatLine, "hi");
    Snapshot(f, "menu_walk_chat");
  });
  Key(s, "Esc", SDL_SCANCODE_ESCAPE);
  s.Do("the Esc closed the line and opened no menu", [](TMainForm& f) {
    EXPECT_FALSE(C(f).ChatOpen);
    EXPECT_EQ(C(f).ChatLine, "");
    EXPECT_FALSE(C(f).InGameMenuOpen);
  });

  // Esc with the line closed: the in-game menu, and its "Leave game".
  Key(s, "Esc", SDL_SCANCODE_ESCAPE);
  s.Do("the in-game menu is open", [](TMainForm& f) {
    EXPECT_TRUE(C(f).InGameMenuOpen);
    EXPECT_TRUE(W(f).InGame);
    Snapshot(f, "menu_walk_ingame_menu");
  });
  s.Do("note the streams", [seen, &walk](TMainForm&) {
    ASSERT_NE(walk.sound, nullptr);
    seen->opened = walk.sound->Opened.size();
  });
  Click(s, "Leave game", Widget(&TMenus::InGameMenuWindow, 2));
  s.Until("back in the menus", [](TMainForm& f) { return C(f).MenuMode; });
  s.Do("the local-game window with the menu music", [seen, &walk](TMainForm& f) {
    const TClient& c = C(f);
    EXPECT_FALSE(W(f).InGame);
    EXPECT_FALSE(c.InGameMenuOpen);
    EXPECT_EQ(f.Menus().CurrentWindow(), &f.Menus().LocalGameWindow) << "the window the game was started from";
    ASSERT_TRUE(c.SoundOn);
    const auto& opened = walk.sound->Opened;
    ASSERT_EQ(opened.size(), seen->opened + 1);
    EXPECT_TRUE(opened.back().first.ends_with("/Music/menu.ogg")) << opened.back().first;
    EXPECT_NE(c.MusicStream, 0);
    EXPECT_EQ(c.MusicStream, opened.back().second);
    EXPECT_TRUE(c.Sound->IsPlaying(c.MusicChannel));
  });
  Click(s, "Back", Widget(&TMenus::LocalGameWindow, 5));
  s.Until("the main menu", [](TMainForm& f) { return C(f).MainMenuShown && Settled(f); });
  s.Do("the main menu is up again", [](TMainForm& f) {
    EXPECT_EQ(f.Menus().CurrentWindow(), &f.Menus().MainMenuWindow);
    Snapshot(f, "menu_walk_main_menu");
  });
  walk.Run();
}

// "Start team game" twice, leaving between: the bots' teams alternate from
// the player's in each match. Without a preferred team the player's is
// chance; for the second match the preferred-team button is clicked until
// it names the other team, and the player starts on that one.
TEST_F(MenuWalk, TeamGamesFromTheLocalGameWindowAlternateTheTeams) {
  SKIP_WITHOUT_DEFAULT_DATA("Maps/DM_WenHut/map.kav3");
  Walk walk;
  Script& s = walk.script;
  auto first = std::make_shared<int32_t>(teamNone);
  auto teamsAlternate = [](TMainForm& f) {
    const TWorld& w = W(f);
    EXPECT_EQ(w.Map.MapName, "DM_WenHut");
    EXPECT_EQ(w.GameType, 1);
    EXPECT_EQ(w.Match.ActiveSlots, 4);
    const int32_t own = w.Match.Players[0].Team;
    EXPECT_TRUE(own == teamRed || own == teamBlue) << own;
    EXPECT_EQ(w.OwnTeam, own);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(w.Match.Players[i].Team, i % 2 ? 1 - own : own) << i;
    return own;
  };
  auto leave = [&s](const std::string& which) {
    Key(s, "Esc", SDL_SCANCODE_ESCAPE);
    Click(s, "Leave the " + which + " match", Widget(&TMenus::InGameMenuWindow, 2));
    s.Until("back in the local-game window",
            [](TMainForm& f) { return C(f).MenuMode && f.Menus().CurrentWindow() == &f.Menus().LocalGameWindow; });
  };

  ToLocalGameWithThreeBots(s);
  s.Do("no preferred team", [](TMainForm& f) { EXPECT_EQ(C(f).PreferredTeam, -1); });
  Click(s, "Start team game", Widget(&TMenus::LocalGameWindow, menu::kLocalStartTeams));
  s.Until("the first match runs", [](TMainForm& f) { return W(f).InGame; });
  s.Do("its teams", [=](TMainForm& f) { *first = teamsAlternate(f); });
  leave("first");
  // From -1 the button goes red, then blue.
  for (int i = 0; i < 2; ++i)
    Click(s, "the preferred-team button", Widget(&TMenus::LocalGameWindow, menu::kLocalTeam),
          [=](TMainForm& f) { return C(f).PreferredTeam != 1 - *first; });
  s.Do("the other team is preferred", [=](TMainForm& f) {
    EXPECT_EQ(C(f).PreferredTeam, 1 - *first);
    const int32_t line = *first == teamBlue ? 24 : 25;
    EXPECT_EQ(f.Menus().LocalGameWindow.Button(menu::kLocalTeam)->Caption, C(f).LangText[line]);
  });
  Click(s, "Start team game again", Widget(&TMenus::LocalGameWindow, menu::kLocalStartTeams));
  s.Until("the second match runs", [](TMainForm& f) { return W(f).InGame; });
  s.Do("the player changed sides", [=](TMainForm& f) { EXPECT_EQ(teamsAlternate(f), 1 - *first); });
  leave("second");
  walk.Run();
}

}  // namespace
