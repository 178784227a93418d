// The hotkeys' effects on a client over a fixture game folder, with the
// recording sound back end and a recording network link.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeServices.h"
#include "MapFixture.h"
#include "client/Hotkeys.h"
#include "client/WorldServices.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/sound/RecordingSound.h"
#include "world/Codec.h"
#include "world/Map.h"
#include "world/Messages.h"

namespace {

struct HotkeyRig {
  MapFixture fx;
  TClient c;
  audio::RecordingSound* sound = nullptr;
  TClientServices services{c};
  FakeNet net;

  HotkeyRig() {
    c.Base = fx.Root();
    auto s = std::make_unique<audio::RecordingSound>();
    sound = s.get();
    sound->Init(44100, 128, 0);
    c.Sound = std::move(s);
    c.SoundOn = true;
    c.MusicVolume = 90;
    c.SoundVolume = 200;
    c.Config.SetLanguage("English");
    ConnectWorldServices(c, services);
    net.connected = false;
    c.World->Services.Net = &net;
    c.World->InGame = true;
    std::string lines;
    for (int n = 0; n < 130; ++n) lines += "line " + std::to_string(n) + "\r\n";
    fx.Write("language.txt", lines);
    c.LangText.LoadFromFile(fx.Path("language.txt"));
  }
  int Count(const std::string& prefix) const {
    return int(std::count_if(sound->log.begin(), sound->log.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::string LastChat() const {
    const auto& lines = c.World->ChatFeed.Lines;
    return lines.empty() ? std::string() : lines.back();
  }
};

}  // namespace

TEST(RadioMenu, DigitsTurnPagesAndPickMessages) {
  struct Case {
    int32_t state;
    char digit;
    int32_t wantState;
    bool plays;
  } cases[] = {
      {1, '1', 2, false}, {1, '2', 3, false}, {1, '3', 4, false}, {1, '0', 0, false}, {1, '4', 1, false},
      {2, '7', 0, true},  {2, '8', 2, false}, {2, '9', 2, false}, {2, '0', 1, false}, {3, '2', 0, true},
      {3, '3', 3, false}, {4, '8', 0, true},  {4, '9', 4, false}, {4, '0', 1, false},
  };
  for (const Case& k : cases) {
    HotkeyRig r;
    r.c.World->Match.DefaultSkinName = "Male1";
    r.fx.Write("Sound/Voices/Radio/Male1/English/" + std::to_string(k.state) + "/" + std::string(1, k.digit) + ".wav",
               "RIFF");
    TMatchState& m = r.c.World->Match;
    m.RadioMenuState = k.state;
    m.NumberKeyLatch = false;
    RadioMenuKey(r.c, k.digit);
    EXPECT_EQ(m.RadioMenuState, k.wantState) << k.state << " " << k.digit;
    EXPECT_TRUE(m.NumberKeyLatch);
    EXPECT_EQ(r.Count("Stream_Open"), k.plays ? 1 : 0) << k.state << " " << k.digit;
  }
}

TEST(RadioMenu, ConnectedQueuesTheMessageForTheServer) {
  HotkeyRig r;
  r.net.connected = true;
  r.c.PlayerName = "Ann";
  r.c.World->OwnTeam = 1;
  TMatchState& m = r.c.World->Match;
  m.DefaultSkinName = "Female2";
  m.RadioMenuState = 4;
  RadioMenuKey(r.c, '3');
  EXPECT_EQ(m.RadioMenuState, 0);
  ASSERT_EQ(r.net.queued.size(), 1u);
  // code 38, voice, group 4, item 3, team 1, name
  const std::string want = std::string("\x26\x00", 2) + "\x01" "Female2" "\xFF" + std::string("\x04\x00\x03\x00\x01\x00", 6) +
                           "\x01" "Ann" "\xFF";
  EXPECT_EQ(r.net.queued[0], want);
  EXPECT_EQ(r.Count("Stream_Open"), 0);
}

TEST(RadioVoice, PlaysOnlyPlainNamesAndItemsOfThePage) {
  struct Case {
    std::string voice, language;
    int32_t group, item;
    std::string caption;
  } cases[] = {
      {"Male1", "English", 2, 1, "line 96"},  {"Male1", "English", 3, 2, "line 104"},
      {"Male1", "English", 4, 8, "line 112"}, {"Male1", "English", 1, 1, ""},
      {"Male1", "English", 2, 8, ""},         {"Male1", "English", 3, 0, ""},
      {"../x", "English", 2, 1, ""},          {"", "English", 2, 1, ""},
      {"Male1", "..", 2, 1, ""},
  };
  for (const Case& k : cases) {
    HotkeyRig r;
    r.c.Config.SetLanguage(k.language);
    r.fx.Write("Sound/Voices/Radio/Male1/English/" + std::to_string(k.group) + "/" + std::to_string(k.item) + ".wav",
               "RIFF");
    EXPECT_EQ(PlayRadioMessage(r.c, k.voice, k.group, k.item), k.caption) << k.voice << " " << k.group << k.item;
    EXPECT_EQ(r.Count("Stream_Open"), k.caption.empty() ? 0 : 1) << k.voice << " " << k.group << k.item;
  }
}

TEST(RadioVoice, OneStreamAtATimeAndAMissingFileStillGivesTheCaption) {
  HotkeyRig r;
  r.fx.Write("Sound/Voices/Radio/Male1/English/2/1.wav", "RIFF");
  PlayRadioMessage(r.c, "Male1", 2, 1);
  const int first = r.c.RadioStream;
  ASSERT_NE(first, 0);
  PlayRadioMessage(r.c, "Male1", 2, 1);
  EXPECT_GE(r.Count("Stream_Stop " + std::to_string(first)), 1);
  EXPECT_NE(r.c.RadioStream, first);
  ASSERT_EQ(r.sound->channels.size(), 1u);
  EXPECT_EQ(r.sound->channels.begin()->second.volume, 200);
  EXPECT_EQ(PlayRadioMessage(r.c, "Male1", 2, 5), "line 100");
  EXPECT_EQ(r.Count("Stream_Open"), 2);
}

TEST(MusicKeys, Mp3PlayerCyclesAndReportsAnEmptyList) {
  HotkeyRig r;
  r.c.Mp3List = {"a.mp3", "b.mp3", "c.mp3"};
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    MusicKey(r.c, kVkF8);
    seen.push_back(r.c.Mp3Index);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(r.LastChat(), "Playing a.mp3...");
  EXPECT_EQ(r.c.World->ChatFeed.Lines.front(), "MP3 player enabled!");
  // "enabled" goes to the chat feed only.
  EXPECT_EQ(r.c.World->HistoryFeed.Lines.front(), "Playing a.mp3...");

  // While the MP3 player plays, F6 does nothing; F7 turns it off first.
  const size_t lines = r.c.World->ChatFeed.Lines.size();
  MusicKey(r.c, kVkF6);
  EXPECT_EQ(r.c.World->ChatFeed.Lines.size(), lines);
  EXPECT_EQ(r.c.CdTrack, -1);
  MusicKey(r.c, kVkF7);
  EXPECT_EQ(r.c.Mp3Index, -1);
  EXPECT_EQ(r.LastChat(), "MP3 player disabled!");

  HotkeyRig none;
  for (int i = 0; i < 2; ++i) {
    MusicKey(none.c, kVkF8);
    EXPECT_EQ(none.c.Mp3Index, -1);
    EXPECT_EQ(none.LastChat(), "No MP3 files found!");
  }
}

TEST(MusicKeys, CdPlayerTakesItsFailurePathToTheMapMusic) {
  HotkeyRig r;
  r.c.World->Map.MapMusic = "theme.ogg";
  r.fx.Write("Music/theme.ogg", "x");
  MusicKey(r.c, kVkF6);
  EXPECT_EQ(r.c.CdTrack, -1);
  const auto& lines = r.c.World->ChatFeed.Lines;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "CD player enabled!");
  EXPECT_EQ(lines.back(), "No CD-Audio found!");
  EXPECT_EQ(r.c.World->ChatFeed.Colors.back(), int32_t(kMusicColour));
  EXPECT_EQ(r.Count("Stream_Open " + os::ResolvePath(r.fx.Path("Music/theme.ogg"))), 1);
  // F5 and F7 need a player that is on.
  MusicKey(r.c, kVkF5);
  MusicKey(r.c, kVkF7);
  EXPECT_EQ(lines.back(), "No CD-Audio found!");
}

TEST(Screenshot, TakesTheSmallestFreeNumber) {
  MapFixture fx;
  const std::string folder = fx.Path("Screens");
  EXPECT_EQ(NextScreenshotPath(folder), folder + "/screen1.jpg");
  fx.Write("Screens/screen2.jpg", "x");
  EXPECT_EQ(NextScreenshotPath(folder), folder + "/screen1.jpg");
  fx.Write("Screens/screen1.jpg", "x");
  EXPECT_EQ(NextScreenshotPath(folder), folder + "/screen3.jpg");
}

TEST(Screenshot, MakesTheFolderAndWritesAJpeg) {
  HotkeyRig r;
  TBitmapEx shot;
  shot.SetSize(8, 4, 24);
  const std::string path = SaveScreenshot(r.c, shot);
  EXPECT_EQ(path, os::ResolvePath(r.fx.Path("Screens")) + "/screen1.jpg");
  std::string bytes;
  ASSERT_TRUE(os::ReadFile(path, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
  // A picture without pixels is a red console line, not a crash.
  EXPECT_EQ(SaveScreenshot(r.c, TBitmapEx()), "");
  EXPECT_EQ(r.c.ConsoleLog.Colors.back(), 0x0000FF);
}

TEST(ChatLine, GuardEndingAndTaking) {
  HotkeyRig r;
  r.net.connected = true;
  TMatchState& m = r.c.World->Match;
  m.MenuCloseDelay = 7;
  m.InfoSendCounter = 12;
  OpenChatLine(r.c, 1000);
  EXPECT_TRUE(r.c.ChatOpen);
  EXPECT_EQ(m.MenuCloseDelay, 0);
  EXPECT_EQ(m.InfoSendCounter, 79);
  // The opening key arrives within 50 ms and is not typed.
  ChatKeyPress(r.c, 'x', 1050);
  EXPECT_EQ(r.c.ChatLine, "");
  for (char ch : std::string("hi\tthere\x1b")) {
    if (ch == '\x1b') break;
    ChatKeyPress(r.c, ch, 1051);
  }
  EXPECT_EQ(r.c.ChatLine, "hithere");  // the tab is no text
  ChatKeyPress(r.c, char(kVkBack), 1052);
  EXPECT_EQ(r.c.ChatLine, "hither");
  std::string text;
  bool team = true;
  EXPECT_FALSE(TakeChatLine(r.c, text, team));  // still open
  m.ChatOpenTicks = 33;
  ChatKeyPress(r.c, char(kVkReturn), 1053);
  EXPECT_FALSE(r.c.ChatOpen);
  EXPECT_EQ(m.ChatOpenTicks, 0);
  EXPECT_EQ(m.MenuCloseDelay, 10);
  ASSERT_TRUE(TakeChatLine(r.c, text, team));
  EXPECT_EQ(text, "hither");
  EXPECT_FALSE(team);
  EXPECT_FALSE(TakeChatLine(r.c, text, team));

  // The line holds 127 characters.
  OpenChatLine(r.c, 2000);
  for (int i = 0; i < 200; ++i) ChatKeyPress(r.c, 'a', 3000);
  EXPECT_EQ(r.c.ChatLine.size(), kChatLineLength);
  // Esc throws it away.
  ChatKeyPress(r.c, char(kVkEscape), 3000);
  EXPECT_FALSE(TakeChatLine(r.c, text, team));
}

TEST(ChatLine, EnterWithoutAConnectionKeepsNothing) {
  HotkeyRig r;
  OpenChatLine(r.c, 0);
  ChatKeyPress(r.c, 'a', 100);
  ChatKeyPress(r.c, char(kVkReturn), 100);
  EXPECT_FALSE(r.c.ChatOpen);
  EXPECT_EQ(r.c.ChatLine, "");
  OpenChatLine(r.c, 200);
  EXPECT_EQ(r.c.ChatLine, "");
}

TEST(MapItems, WatcherSavesGridAndPowerUps) {
  HotkeyRig r;
  r.fx.WriteSampleMap("DM_Test");
  r.fx.WriteIni("DM_Test", "[PowerUp_3]\r\nxpos=1\r\nypos=2\r\ntype=1\r\n[PowerUp_4]\r\nxpos=5\r\nypos=6\r\ntype=2\r\n");
  TWorld& w = *r.c.World;
  r.fx.Use(w);
  w.Map.MapName = "DM_Test";
  w.Map.MapGrid[3][4].Depth = 77;
  w.Map.PowerUps[3] = {};  // emptied: its section goes
  w.Map.PowerUps[5].Type = 6;
  w.Map.PowerUps[5].X = 640;
  w.Map.PowerUps[5].Y = 320;
  w.Map.PowerUps[4].Type = puEmpty;
  SaveWatchedMapItems(r.c);
  EXPECT_TRUE(w.ChatFeed.Lines.empty());
  TMapGrid back{};
  ASSERT_TRUE(DecodeMapGrid(r.fx.Read("Maps/DM_Test/map.kav3"), back));
  EXPECT_EQ(back[3][4].Depth, 77);
  os::IniFile ini(r.fx.Path("Maps/DM_Test/map.ini"));
  EXPECT_FALSE(ini.SectionExists("PowerUp_3"));
  EXPECT_FALSE(ini.SectionExists("PowerUp_4"));
  EXPECT_EQ(ini.ReadInteger("PowerUp_5", "xpos", 0), 640);
  EXPECT_EQ(ini.ReadInteger("PowerUp_5", "ypos", 0), 320);
  EXPECT_EQ(ini.ReadInteger("PowerUp_5", "type", 0), 6);
}

TEST(MapItems, RefusedCasesWriteNothingAndSayWhy) {
  struct Case {
    std::string map;
    uint8_t mutators;
  } cases[] = {{"../DM_Test", 0}, {"", 0}, {"DM_Test", mutInstaGib}, {"DM_Test", mutKnifeEncounter},
               {"DM_Test", mutRocketFrenzy}};
  for (const Case& k : cases) {
    HotkeyRig r;
    r.fx.WriteSampleMap("DM_Test");
    const std::string grid = r.fx.Read("Maps/DM_Test/map.kav3"), ini = r.fx.Read("Maps/DM_Test/map.ini");
    TWorld& w = *r.c.World;
    r.fx.Use(w);
    w.Map.MapName = k.map;
    w.Match.MutatorFlags = k.mutators;
    w.Map.MapGrid[1][1].Depth = 99;
    SaveWatchedMapItems(r.c);
    EXPECT_EQ(r.fx.Read("Maps/DM_Test/map.kav3"), grid) << k.map << int(k.mutators);
    EXPECT_EQ(r.fx.Read("Maps/DM_Test/map.ini"), ini);
    ASSERT_EQ(w.ChatFeed.Colors.size(), 1u);
    EXPECT_EQ(w.ChatFeed.Colors[0], 0x0000FF);
  }
  // A map folder that cannot be written: a red line too.
  HotkeyRig r;
  TWorld& w = *r.c.World;
  r.fx.Use(w);
  w.Map.MapName = "DM_Gone";
  SaveWatchedMapItems(r.c);
  ASSERT_EQ(w.ChatFeed.Lines.size(), 1u);
  EXPECT_NE(w.ChatFeed.Lines[0].find("map.kav3"), std::string::npos);
}
