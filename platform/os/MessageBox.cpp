#include "platform/os/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {

namespace {

bool HaveDisplay() {
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

MsgResult ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) {
  if (HaveDisplay()) {
    SDL_MessageBoxButtonData b[2] = {};
    b[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    b[0].buttonid = 1;
    b[0].text = "OK";
    b[1].flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    b[1].buttonid = 0;
    b[1].text = "Cancel";
    SDL_MessageBoxData d = {};
    d.flags = icon == MsgIcon::Error     ? SDL_MESSAGEBOX_ERROR
              : icon == MsgIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                         : SDL_MESSAGEBOX_INFORMATION;
    d.title = caption.c_str();
    d.message = text.c_str();
    d.numbuttons = buttons == MsgButtons::OkCancel ? 2 : 1;
    d.buttons = b;
    int hit = -1;
    if (SDL_ShowMessageBox(&d, &hit) == 0) return hit == 1 ? MsgResult::Ok : MsgResult::Cancel;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return MsgResult::Ok;
}

}  // namespace os
