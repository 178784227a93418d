#pragma once
// The start-up sequence that runs before the main window exists.
#include <functional>
#include <string>
#include <vector>

#include "client/GameConfig.h"
#include "client/Language.h"
#include "platform/os/MessageBox.h"
#include "platform/sound/Sound.h"

extern const char* const kGameVersion;  // "1.7.6"

// What start-up reaches outside the program; tests replace each.
struct StartupServices {
  std::function<os::MsgResult(const std::string& text, const std::string& caption, os::MsgButtons)> MessageBox;
  std::function<bool(const std::string& program, const std::vector<std::string>& args, const std::string& folder)>
      StartProgram;
  std::function<bool(const std::string& target)> OpenDocument;
  std::function<bool(const std::string& url, std::string& body)> HttpGet;
  std::function<void(const std::string& text)> Splash;  // progress text
  static StartupServices System();
};

struct StartupState {
  std::string Base = "..";  // the game folder, seen from Bin
  bool Wine = false;        // "-WINE": compatibility colour depth
  TGameConfig Config;
  TLangText LangText;
  std::string Title;
  // Where the update check asks, from "user.ini" [Update]; empty: no request.
  std::string UpdateServer, DownloadPage;
};

// Steps up to loading the language lines. False when the program must end
// (no settings yet, the player chose the download page, no language file).
bool RunStartup(const std::vector<std::string>& args, StartupState& s, StartupServices& svc);

// Sound set-up from the settings; returns SoundOn.
bool InitSound(audio::FSound& sound, const TGameConfig& c, const std::function<void(const std::string&)>& splash);
