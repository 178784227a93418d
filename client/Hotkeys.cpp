#include "client/Hotkeys.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "client/Client.h"
#include "client/WorldServices.h"
#include "media/TGAReader.h"
#include "platform/os/Paths.h"
#include "world/Map.h"
#include "world/NetApply.h"

namespace {

constexpr uint32_t kRedLine = 0x0000FF;

void MusicLine(TClient& c, const std::string& text, bool history = true) {
  c.World->ChatFeed.Add(text, kMusicColour);
  if (history) c.World->HistoryFeed.Add(text, kMusicColour);
}

void StopMusic(TClient& c) { PlayMusic(c, std::string()); }

}  // namespace

void RadioMenuKey(TClient& c, int32_t key) {
  TMatchState& m = c.World->Match;
  m.NumberKeyLatch = true;
  const int32_t digit = key >= '0' && key <= '9' ? key - '0' : -1;
  if (digit < 0) return;
  const std::string voice = m.DefaultSkinName;
  switch (m.RadioMenuState) {
    case 1:
      if (digit >= 1 && digit <= 3) m.RadioMenuState = digit + 1;
      if (digit == 0) m.RadioMenuState = 0;
      return;
    case 2:
    case 3:
    case 4: {
      const int32_t group = m.RadioMenuState;
      if (digit == 0)
        m.RadioMenuState = 1;
      else if (RadioItemValid(group, digit))
        SendRadioMessage(c, voice, group, digit);
      return;
    }
    default:
      return;
  }
}

void SendRadioMessage(TClient& c, const std::string& voice, int32_t group, int32_t item) {
  TWorld& w = *c.World;
  if (w.Services.Net->Connected())
    w.Services.Net->Queue(RadioPayload(voice, group, item, w.OwnTeam, w.Services.FrontEnd->PlayerName()));
  else
    PlayRadioMessage(c, voice, group, item);
  w.Match.RadioMenuState = 0;
}

std::string PlayRadioMessage(TClient& c, const std::string& voice, int32_t group, int32_t item) {
  // Voices come from the network and the language from the settings: both
  // become folder names.
  const std::string language = c.Config.LanguageName();
  if (!os::IsPlainName(voice) || !os::IsPlainName(language) || !RadioItemValid(group, item)) return std::string();
  const std::string file = os::ResolvePath(c.Base + "/Sound/Voices/Radio/" + voice + "/" + language + "/" +
                                           std::to_string(group) + "/" + std::to_string(item) + ".wav");
  if (c.SoundOn && c.Sound && os::FileExists(file)) {
    if (c.RadioStream) {
      c.Sound->Stream_Stop(c.RadioStream);
      c.Sound->Stream_Close(c.RadioStream);
    }
    c.RadioStream = c.Sound->Stream_Open(file, audio::kModeNormal);
    if (c.RadioStream) {
      const int channel = c.Sound->Stream_PlayEx(audio::kFreeChannel, c.RadioStream, true);
      c.Sound->SetVolume(channel, c.SoundVolume);
      c.Sound->SetPaused(channel, false);
    }
  }
  const int32_t base = group == 2 ? 95 : group == 3 ? 102 : 104;
  return c.LangText[item + base];
}

void PlayMapMusic(TClient& c) {
  const std::string& music = c.World->Map.MapMusic;
  if (os::IsPlainName(music)) PlayMusic(c, c.Base + "/Music/" + music);
}

void MusicKey(TClient& c, int32_t key) {
  const bool cdOn = c.CdTrack >= 0, mp3On = c.Mp3Index >= 0;
  switch (key) {
    case kVkF7:
      if (cdOn || !mp3On) return;
      MusicLine(c, "MP3 player disabled!");
      StopMusic(c);
      PlayMapMusic(c);
      c.Mp3Index = -1;
      return;
    case kVkF6:
      if (cdOn || mp3On) return;
      MusicLine(c, "CD player enabled!");
      StopMusic(c);
      if (c.Sound) c.Sound->CD_SetVolume(0, c.MusicVolume);
      if (c.Sound && c.Sound->CD_Play(0, 1)) {
        c.CdTrack = 0;
      } else {
        MusicLine(c, "No CD-Audio found!");
        PlayMapMusic(c);
      }
      return;
    case kVkF5:
      if (mp3On || !cdOn) return;
      if (c.Sound) c.Sound->CD_Stop(0);
      MusicLine(c, "CD player disabled!");
      PlayMapMusic(c);
      c.CdTrack = -1;
      return;
    case kVkF8: {
      if (cdOn) return;
      if (!mp3On) MusicLine(c, "MP3 player enabled!", false);
      const auto& list = c.Mp3List;
      if (list.empty()) {
        c.Mp3Index = -1;
        MusicLine(c, "No MP3 files found!");
        return;
      }
      c.Mp3Index = c.Mp3Index < 0 ? 0 : (c.Mp3Index + 1) % int32_t(list.size());
      if (c.SoundOn) {
        const std::string& name = list[size_t(c.Mp3Index)];
        MusicLine(c, "Playing " + name + "...");
        StopMusic(c);
        // A file that does not decode plays nothing.
        PlayMusic(c, c.Base + "/MP3/" + name);
      }
      return;
    }
    default:
      return;
  }
}

std::string NextScreenshotPath(const std::string& folder) {
  for (int32_t n = 1;; ++n) {
    std::string path = folder + "/screen" + std::to_string(n) + ".jpg";
    if (!os::FileExists(path)) return path;
  }
}

std::string SaveScreenshot(TClient& c, const TBitmapEx& shot) {
  const std::string folder = os::ResolvePath(c.Base + "/Screens");
  std::string path;
  try {
    if (!os::FolderExists(folder) && !os::CreateFolder(folder)) throw std::runtime_error("no folder " + folder);
    path = NextScreenshotPath(folder);
    if (!os::WriteFileAtomic(path, shot.SaveJPEG())) throw std::runtime_error("could not write " + path);
  } catch (const std::exception& e) {
    c.ConsoleLog.Add(std::string("Screenshot failed: ") + e.what(), kRedLine);
    std::fprintf(stderr, "kav3: screenshot failed: %s\n", e.what());
    return std::string();
  }
  return path;
}

void OpenChatLine(TClient& c, uint32_t nowMs) {
  TMatchState& m = c.World->Match;
  c.ChatOpen = true;
  c.ChatTeam = false;
  m.ChatOpenTicks = 0;
  m.MenuCloseDelay = 0;
  c.ChatOpenedAt = nowMs;
  m.InfoSendCounter = 79;  // the typing flag goes out on the next tick
}

void ChatKeyPress(TClient& c, char key, uint32_t nowMs) {
  TWorld& w = *c.World;
  w.Match.ChatOpenTicks = 0;
  // The key that opened the line is not typed into it.
  if (uint32_t(nowMs - c.ChatOpenedAt) <= 50) return;
  const uint8_t ch = uint8_t(key);
  if (ch == kVkReturn || ch == kVkEscape) {
    c.ChatOpen = false;
    w.Match.InfoSendCounter = 79;
    w.Match.MenuCloseDelay = 10;
    // Without a connection nothing would ever send it: it is not kept.
    if (ch == kVkEscape || !w.Services.Net->Connected()) c.ChatLine.clear();
  } else if (ch == kVkBack) {
    if (!c.ChatLine.empty()) c.ChatLine.pop_back();
  } else if (ch >= 32 && ch != 127 && c.ChatLine.size() < kChatLineLength) {
    c.ChatLine += char(ch);
  }
}

bool TakeChatLine(TClient& c, std::string& text, bool& team) {
  if (c.ChatOpen || c.ChatLine.empty()) return false;
  text.swap(c.ChatLine);
  c.ChatLine.clear();
  team = c.ChatTeam;
  return true;
}

void SaveWatchedMapItems(TClient& c) {
  std::string error;
  if (SaveMapItems(*c.World, error)) return;
  c.World->ChatFeed.Add(error, kRedLine);
  c.World->HistoryFeed.Add(error, kRedLine);
  std::fprintf(stderr, "kav3: %s\n", error.c_str());
}
