#include "client/Console.h"

#include <algorithm>

#include "client/Client.h"
#include "media/BitmapFont.h"
#include "media/MediaInput.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"

namespace {
constexpr int32_t kTypingSound = 8;
}  // namespace

int32_t ConsoleLinesThatFit(int32_t screenHeight, int32_t textHeight) {
  const double h = textHeight > 0 ? double(textHeight) : 1.0;
  return std::max(0, Trunc(double(screenHeight) / 1.5 / h));
}

TConsole::TConsole(TClient& client, TConsoleHooks& hooks) : Log(client.ConsoleLog), c_(client), hooks_(hooks) {}

std::string TConsole::ConfigPath() const { return c_.Base + "/Config/config.dat"; }
// "User.ini" of older installations is the same file: the resolver finds it.
std::string TConsole::UserIniPath() const { return c_.Base + "/Config/user.ini"; }

void TConsole::LoadKeyBindings() { Bindings.Load(UserIniPath()); }

void TConsole::FreeKeyBindings() {
  Bindings.Free();
  hooks_.ForgetAdminPassword();
}

void TConsole::AddOpeningLines() {
  Log.Add("Kavalor Net 2007 1.7.6 console", 0xFFFF);
  Log.Add(std::string(47, '='), kConsoleWhite);
  Log.Add(" ", kConsoleWhite);
  Log.Add("Type 'help' to get more info.", kConsoleWhite);
}

void TConsole::RunAutoexec() {
  if (os::FileExists(c_.Base + "/Scripts/autoexec.txt"))
    ExecuteConsoleCommand("script autoexec", false);
  else
    Log.Add("Autoexec.txt not found.", kConsoleRed);
}

void TConsole::RunBoundCommand(int32_t virtualKey) {
  // A copy: the command may change the list (DELCMD, BINDCMD).
  if (const std::string* command = Bindings.Find(virtualKey)) ExecuteConsoleCommand(std::string(*command), false);
}

void TConsole::SetOpen(bool open) {
  Open = open;
  TInputDevices* in = c_.Input;
  if (!in) return;
  if (open && in->Initialized())
    in->Finalize();
  else if (!open && !in->Initialized())
    in->Initialize();
}

bool TConsole::ConsoleKeyDown(int32_t virtualKey) {
  if (virtualKey != kConsoleKey) {
    // A dead console key typed nothing; this key's character is its own.
    dropConsoleChar_ = false;
    return false;
  }
  SetOpen(!Open);
  dropConsoleChar_ = true;
  return true;
}

bool TConsole::ConsoleKeyPress(char& key) {
  if (dropConsoleChar_) {
    dropConsoleChar_ = false;
    key = 0;
    return true;
  }
  if (!Open) return false;
  const auto ch = uint8_t(key);
  key = 0;
  switch (ch) {
    case 27:
      SetOpen(false);
      return true;
    case '`':
      return true;
    case 13: {
      const std::string line = std::move(Input);
      Input.clear();
      ExecuteConsoleCommand(line, false);
      return true;
    }
    default:
      break;
  }
  if (ch != 8 && (ch < 32 || ch == 127)) return true;
  TSounds& sound = *c_.World->Services.Sound;
  const int32_t channel = sound.PlayBankPaused(kTypingSound);
  if (channel >= 0) {
    sound.SetVolume(channel, sound.Volume());
    sound.SetPaused(channel, false);
  }
  if (ch == 8) {
    if (!Input.empty()) Input.pop_back();
  } else {
    Input.push_back(char(ch));
  }
  return true;
}

void TConsole::OnKeyUp(int32_t virtualKey, bool chatOpen) {
  if (virtualKey == kConsoleKey) {
    dropConsoleChar_ = false;
    return;
  }
  if (!Open && !chatOpen) RunBoundCommand(virtualKey);
}

void TConsole::Trim(int32_t linesThatFit) {
  const size_t keep = size_t(std::max(0, linesThatFit));
  while (Log.Lines.size() > keep) Log.Delete(0);
}

void DrawConsole(const TConsole& console, TQuadGraph& graph, TBitmapFont& font, os::Clock& clock) {
  const int32_t h = font.TextHeight("Wy");
  const int32_t width = graph.Width(), height = graph.Height();
  const int32_t n = ConsoleLinesThatFit(height, h);
  // (height / 1.5 / h + 1) * h, without dividing by a missing font's 0.
  const float bottom = h > 0 ? float((double(height) / 1.5 / h + 1) * h) : float(double(height) / 1.5);
  graph.FillRect(FloatRect(0, 0, float(width), bottom), 0xFF0000, 0xFF0000, fxMultiply);
  const TCommunicator& log = console.Log;
  const int32_t count = int32_t(log.Lines.size());
  const int32_t last = std::min(count - 1, n);
  for (int32_t i = 0; i <= last; ++i)
    font.TextOut(log.Lines[size_t(i)], 2, i * h, uint32_t(log.Colors[size_t(i)]));
  font.TextOut(console.Input, 2, count * h, 0xFFFFFF);
  if ((clock.TickCount() / 500) % 2 == 0)
    graph.FillRect(FloatRectBounds(float(font.TextWidth(console.Input)), float(count * h),
                                   float(font.TextWidth("W")), float(h)),
                   0x808080, 0x808080, fxAdd);
}
