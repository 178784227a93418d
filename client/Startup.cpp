#include "client/Startup.h"

#include <cstdio>

#include "platform/os/Http.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/os/Shell.h"

const char* const kGameVersion = "1.7.6";

StartupServices StartupServices::System() {
  StartupServices s;
  s.MessageBox = [](const std::string& t, const std::string& c, os::MsgButtons b) {
    return os::ShowMessageBox(t, c, b, os::MsgIcon::Info);
  };
  s.StartProgram = os::StartProgram;
  s.OpenDocument = os::OpenDocument;
  s.HttpGet = [](const std::string& url, std::string& body) { return os::HttpGet(url, body); };
  s.Splash = [](const std::string& t) { std::printf("%s\n", t.c_str()), std::fflush(stdout); };
  return s;
}

namespace {

// The settings-format marker: anything but "3" means the settings are stale.
void CheckOptVer(const std::string& base) {
  const std::string optver = base + "/Config/optver.reg";
  std::string text;
  if (!os::FileExists(optver)) os::WriteFileAtomic(optver, "");
  os::ReadFile(optver, text);
  auto lines = os::SplitLines(text);
  if (lines.empty() || lines[0] != "3") os::DeleteFile(base + "/Config/config.dat");
  os::WriteFileAtomic(optver, "3");
}

// True when start-up should go on.
bool CheckForUpdate(const StartupState& s, StartupServices& svc) {
  if (s.UpdateServer.empty()) return true;
  svc.Splash("Looking for updates...");
  std::string body;
  if (!svc.HttpGet(s.UpdateServer + "/newver/version", body)) return true;
  if (body == kGameVersion) return true;
  if (svc.MessageBox("New updates found. Click OK to visit the Download Site.", "KAV Net",
                     os::MsgButtons::OkCancel) != os::MsgResult::Ok)
    return true;
  if (!s.DownloadPage.empty()) svc.OpenDocument(s.DownloadPage);
  return false;
}

}  // namespace

bool RunStartup(const std::vector<std::string>& args, StartupState& s, StartupServices& svc) {
  if (!args.empty() && os::UpperCase(args[0]) == "-WINE") s.Wine = true;
  svc.Splash("...");

  CheckOptVer(s.Base);
  const std::string configDat = s.Base + "/Config/config.dat";
  if (!os::FileExists(configDat)) {
    if (svc.MessageBox("You should configure the game before play. Click OK to run Configuration Panel", "KAV Net",
                       os::MsgButtons::OkCancel) == os::MsgResult::Ok)
      svc.StartProgram(s.Base + "/Config/config", {}, s.Base + "/Config");
    return false;
  }

  os::IniFile user(s.Base + "/Config/user.ini");
  s.UpdateServer = user.ReadString("Update", "server", "");
  s.DownloadPage = user.ReadString("Update", "page", "");
  if (!CheckForUpdate(s, svc)) return false;

  CheckConfigFile(configDat);
  if (!LoadConfig(configDat, s.Config)) {
    svc.MessageBox("Could not read " + configDat, "KAV Net", os::MsgButtons::Ok);
    return false;
  }
  s.Title = "Kavalor! 3";

  const std::string language = s.Config.LanguageName();
  const std::string langFile = s.Base + "/Config/Languages/" + language + "/language.txt";
  if (!os::IsPlainName(language) || !s.LangText.LoadFromFile(langFile)) {
    svc.MessageBox("Could not load the language file " + langFile + ". Run the configuration program to choose a language.",
                   "KAV Net", os::MsgButtons::Ok);
    return false;
  }
  return true;
}

bool InitSound(audio::FSound& sound, const TGameConfig& c, const std::function<void(const std::string&)>& splash) {
  if (c.SoundBufferSize > 0) sound.SetBufferSize(c.SoundBufferSize);
  switch (c.SoundOutput) {
    case 0:
      splash("Using DirectSound driver...");
      sound.SetOutput(audio::kOutputDSound);
      break;
    case 1:
      splash("Using WindowsMedia driver...");
      sound.SetOutput(audio::kOutputWinMM);
      break;
    case 2:
      splash("Using ASIO driver...");
      sound.SetOutput(audio::kOutputAsio);
      break;
    default:
      sound.SetOutput(audio::kOutputNone);
      break;
  }
  splash("Initializing sound...");
  if (sound.Init(44100, 128, 0) || sound.Init(22050, 128, 0)) return true;
  splash("Could not initialize sound.");
  return false;
}
