#include "client/Gui.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "world/Services.h"

uint8_t WidgetKind(const TMWidget& Widget) {
  return std::visit([](const auto& w) { return w.Kind; }, Widget);
}

namespace {

template <class T>
T* WidgetAt(std::vector<TMWidget>& widgets, int32_t index) {
  if (index < 0 || size_t(index) >= widgets.size()) return nullptr;
  return std::get_if<T>(&widgets[size_t(index)]);
}
template <class T>
const T* WidgetAt(const std::vector<TMWidget>& widgets, int32_t index) {
  if (index < 0 || size_t(index) >= widgets.size()) return nullptr;
  return std::get_if<T>(&widgets[size_t(index)]);
}

}  // namespace

TMButton* TGuiWindow::Button(int32_t i) { return WidgetAt<TMButton>(Widgets, i); }
TMEdit* TGuiWindow::Edit(int32_t i) { return WidgetAt<TMEdit>(Widgets, i); }
TMLabel* TGuiWindow::Label(int32_t i) { return WidgetAt<TMLabel>(Widgets, i); }
TMPanel* TGuiWindow::Panel(int32_t i) { return WidgetAt<TMPanel>(Widgets, i); }
TMStrLst* TGuiWindow::List(int32_t i) { return WidgetAt<TMStrLst>(Widgets, i); }
const TMButton* TGuiWindow::Button(int32_t i) const { return WidgetAt<TMButton>(Widgets, i); }
const TMEdit* TGuiWindow::Edit(int32_t i) const { return WidgetAt<TMEdit>(Widgets, i); }
const TMLabel* TGuiWindow::Label(int32_t i) const { return WidgetAt<TMLabel>(Widgets, i); }
const TMPanel* TGuiWindow::Panel(int32_t i) const { return WidgetAt<TMPanel>(Widgets, i); }
const TMStrLst* TGuiWindow::List(int32_t i) const { return WidgetAt<TMStrLst>(Widgets, i); }

double FadeAlpha(int32_t FadeCounter) {
  return std::min(std::abs(double(FadeCounter)) / 15.0, 1.0);
}

uint32_t FadedColor(uint32_t Rgb, int32_t Full, double a) {
  const int32_t alpha = std::clamp(Trunc(double(Full) * a), 0, 255);
  return (uint32_t(alpha) << 24) | (Rgb & 0xFFFFFFu);
}

int32_t BrowserColumnWidth(int32_t Column) {
  switch (Column) {
    case -1: return 0;
    case 0: return 204;
    case 1: return 104;
    case 2: return 44;
    case 3:
    case 4: return 34;
    default: return 54;
  }
}

namespace {

// Visits the columns of a row without copying them.
template <class F>
void Columns(std::string_view row, F&& visit) {
  size_t bar = row.find('|');
  for (int32_t c = 0; bar != std::string_view::npos; ++c) {
    const size_t next = row.find('|', bar + 1);
    visit(c, row.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1));
    bar = next;
  }
}

}  // namespace

void ForEachColumn(std::string_view Row, const std::function<void(int32_t, std::string_view)>& Visit) {
  Columns(Row, Visit);
}

size_t FittingLength(const TBitmapFont& Font, std::string_view Text, float Limit) {
  // The widths of every start of the text, summed as the font sums a whole
  // text (64 bits, kept to 32 at the end), then the longest that fits.
  if (Text.empty()) return 0;
  thread_local std::vector<int64_t> starts;
  starts.resize(Text.size() + 1);
  starts[0] = 0;
  for (size_t i = 0; i < Text.size(); ++i) starts[i + 1] = starts[i] + Font.TextWidth(Text.substr(i, 1));
  for (size_t n = Text.size(); n > 0; --n) {
    const int64_t w = std::clamp<int64_t>(starts[n], std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
    if (float(w) < Limit) return n;
  }
  return 0;
}

void PlayGuiSound(TSounds* Sounds, int32_t SoundId) {
  if (!Sounds) return;
  const int32_t channel = Sounds->PlayBankPaused(SoundId);
  if (channel < 0) return;
  Sounds->SetVolume(channel, Sounds->Volume());
  Sounds->SetPaused(channel, false);
}

namespace {

int32_t TextHeight(const TGuiContext& g, std::string_view text) { return g.Font ? g.Font->TextHeight(text) : 0; }
int32_t TextWidth(const TGuiContext& g, std::string_view text) { return g.Font ? g.Font->TextWidth(text) : 0; }

bool Inside(const TGuiContext& g, float left, float top, float width, float height) {
  return g.CursorX >= left && g.CursorX < left + width && g.CursorY >= top && g.CursorY < top + height;
}

// Box of a widget in screen pixels.
TFloatRect Box(const TGuiContext& g, int32_t left, int32_t top, int32_t width, int32_t height) {
  return FloatRect(float(left) * g.ScaleX, float(top) * g.ScaleY, float(left + width) * g.ScaleX,
                   float(top + height) * g.ScaleY);
}
bool InBox(const TGuiContext& g, const TFloatRect& r) {
  return g.CursorX >= r.Left && g.CursorX < r.Right && g.CursorY >= r.Top && g.CursorY < r.Bottom;
}
TFloatRect Inset(const TFloatRect& r, float by) { return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by}; }

// Row geometry of a list: pitch, the last visible row, the summed column
// widths of a tall row.
struct ListLayout {
  int32_t h = 0;       // text height of "Wy"
  float pitch = 0;     // row pitch
  int32_t first = 0;   // first row drawn
  int32_t last = -1;   // last row drawn
  float left = 0, top = 0;
};

ListLayout LayoutOf(const TMStrLst& l, const TGuiContext& g) {
  ListLayout o;
  o.h = TextHeight(g, "Wy");
  o.pitch = l.Kind == wkListTall ? float(o.h) + 4 * g.ScaleY : float(o.h);
  const int32_t count = int32_t(std::min<size_t>(l.Items.size(), size_t(std::numeric_limits<int32_t>::max())));
  o.first = std::max(l.First, 0);
  o.last = int32_t(std::min<int64_t>(int64_t(l.First) + l.Rows - 1, int64_t(count) - 1));
  o.left = float(l.Left) * g.ScaleX;
  o.top = float(l.Top) * g.ScaleY;
  return o;
}

float TallRowWidth(std::string_view row) {
  int32_t sum = 0;
  Columns(row, [&](int32_t c, std::string_view) { sum += BrowserColumnWidth(c); });
  return float(sum);
}

void ProcessList(TGuiWindow& window, int32_t index, const TGuiContext& g) {
  TMStrLst* l = window.List(index);
  if (!l || !g.Mouse.Click()) return;
  const ListLayout o = LayoutOf(*l, g);
  const int64_t count = int64_t(l->Items.size());
  if (count > l->Rows) {
    if (Inside(g, o.left, o.top - float(o.h), float(TextWidth(g, " [Up]")), float(o.h))) {
      if (l->First > 0) --l->First;
      return;
    }
    const float downTop = o.top + o.pitch * float(int64_t(o.last) - l->First + 1);
    if (Inside(g, o.left, downTop, float(TextWidth(g, " [Down]")), float(o.h))) {
      if (l->First < count - l->Rows) ++l->First;
      return;
    }
  }
  if (!l->Selectable || count == 0) return;
  for (int32_t d = o.first; d <= o.last; ++d) {
    const std::string& row = l->Items[size_t(d)];
    const float width = l->Kind == wkListTall ? TallRowWidth(row) * g.ScaleX : float(TextWidth(g, row));
    const float top = l->Kind == wkListTall ? o.top + o.pitch * float(d - l->First)
                                            : float(Trunc(o.top)) + float(o.h) * float(d - l->First);
    if (!Inside(g, o.left, top, width, o.pitch)) continue;
    PlayGuiSound(g.Sounds, kSoundClick);
    if (window.OnListClick)
      window.OnListClick(window, index, d);
    else
      l->Selected = d;
    return;
  }
}

void ProcessButton(TGuiWindow& window, int32_t index, const TGuiContext& g) {
  TMButton* b = window.Button(index);
  if (!b) return;
  if (!InBox(g, Box(g, b->Left, b->Top, b->Width, b->Height))) {
    b->Hover = false;
    return;
  }
  if (!b->Hover) {
    b->Hover = true;
    PlayGuiSound(g.Sounds, kSoundHover);
  }
  if (!g.Mouse.Click()) return;
  PlayGuiSound(g.Sounds, kSoundClick);
  // A copy: the action may change the button.
  if (TWidgetAction action = b->Action) action(window, index);
}

bool AnyFocused(const TGuiWindow& window) {
  for (const TMWidget& w : window.Widgets)
    if (const TMEdit* e = std::get_if<TMEdit>(&w); e && e->Focused) return true;
  return false;
}

void ProcessEdit(TGuiWindow& window, int32_t index, const TGuiContext& g) {
  TMEdit* e = window.Edit(index);
  if (!e) return;
  const bool inside = InBox(g, Box(g, e->Left, e->Top, e->Width, e->Height));
  if (e->Focused) {
    if (g.Mouse.Click() && !inside) {
      e->Focused = false;
      PlayGuiSound(g.Sounds, kSoundClick);
      if (window.OnEditDone) window.OnEditDone(window, index);
    }
    return;
  }
  if (AnyFocused(window) || !inside) {
    e->Hover = false;
    return;
  }
  if (!e->Hover) {
    e->Hover = true;
    PlayGuiSound(g.Sounds, kSoundHover);
  }
  if (g.Mouse.Click()) {
    e->Focused = true;
    PlayGuiSound(g.Sounds, kSoundClick);
  }
}

}  // namespace

void ProcessWindow(TGuiWindow& Window, const TGuiContext& Gui) {
  if (Gui.FadeCounter != 15) return;
  for (size_t i = 0; i < Window.Widgets.size(); ++i) {
    const int32_t index = int32_t(i);
    switch (WidgetKind(Window.Widgets[i])) {
      case wkList:
      case wkListTall: ProcessList(Window, index, Gui); break;
      case wkButton: ProcessButton(Window, index, Gui); break;
      case wkEdit: ProcessEdit(Window, index, Gui); break;
      default: break;
    }
  }
}

bool EditKeyPress(TGuiWindow& Window, char Key, const TGuiContext& Gui) {
  int32_t index = -1;
  for (size_t i = 0; i < Window.Widgets.size() && index < 0; ++i)
    if (const TMEdit* e = std::get_if<TMEdit>(&Window.Widgets[i]); e && e->Focused) index = int32_t(i);
  if (index < 0) return false;
  TMEdit* e = Window.Edit(index);
  const uint8_t k = uint8_t(Key);
  if (k == 13) {
    PlayGuiSound(Gui.Sounds, kSoundClick);
    if (TWidgetAction action = e->Action)
      action(Window, index);
    else
      e->Focused = false;
    if (Window.OnEditDone) Window.OnEditDone(Window, index);
    return true;
  }
  // Esc, Tab and the other control characters arrive as characters too;
  // none of them belongs in a box.
  if (k != 8 && (k < 32 || k == 127)) return false;
  PlayGuiSound(Gui.Sounds, kSoundKey);
  if (k == 8) {
    if (!e->Text.empty()) e->Text.pop_back();
  } else if (float(TextWidth(Gui, e->Text + "__")) < float(e->Width) * Gui.ScaleX) {
    e->Text.push_back(Key);
  }
  return true;
}

namespace {

constexpr uint32_t kText = fxModulateAlpha | fxBlend;  // 258

void Text(const TGuiContext& g, std::string_view text, int32_t x, int32_t y, uint32_t color) {
  if (g.Font) g.Font->TextOutEx(text, x, y, color, kText);
}

void RenderButton(const TMButton& b, const TGuiContext& g, double a) {
  TQuadGraph& q = *g.Graph;
  const TFloatRect r = Box(g, b.Left, b.Top, b.Width, b.Height);
  const uint32_t white = FadedColor(kGuiWhite, 255, a);
  q.FillRect(r, b.Hover ? white : FadedColor(kGuiBlack, 255, a), FadedColor(kGuiLight, 64, a),
             fxModulateAlpha | fxAddAlpha, g.ButtonImage);
  if (b.Hover) {
    q.FrameRect(r, white, kText);
    q.FrameRect(Inset(r, 1), white, kText);
  } else {
    // A two-pixel bevel: lit from the top left.
    const uint32_t lit = FadedColor(kGuiWhite, 127, a), shade = FadedColor(kGuiBlack, 127, a);
    q.FillRect({r.Left, r.Top, r.Right, r.Top + 2}, lit, FadedColor(kGuiWhite, 0, a), kText);
    q.FillRect({r.Left, r.Top, r.Left + 2, r.Bottom}, lit, lit, kText);
    q.FillRect({r.Left, r.Bottom - 2, r.Right, r.Bottom}, FadedColor(kGuiBlack, 0, a), shade, kText);
    q.FillRect({r.Right - 2, r.Top, r.Right, r.Bottom}, shade, shade, kText);
  }
  const float x = float(2 * b.Left + b.Width) * g.ScaleX / 2 - float(TextWidth(g, b.Caption)) / 2;
  const float y = float(2 * b.Top + b.Height) * g.ScaleY / 2 - float(TextHeight(g, b.Caption)) / 2;
  Text(g, b.Caption, Trunc(x), Trunc(y), white);
}

void RenderEdit(const TMEdit& e, const TGuiContext& g, double a) {
  TQuadGraph& q = *g.Graph;
  const TFloatRect r = Box(g, e.Left, e.Top, e.Width, e.Height);
  if (e.Focused)
    q.FillRect(r, FadedColor(kGuiWhite, 255, a), FadedColor(kGuiDark, 64, a), kText);
  else
    q.FillRect(r, FadedColor(kGuiDark, 255, a), FadedColor(kGuiBlack, 64, a), kText);
  q.FrameRect(r, FadedColor(e.Hover ? kGuiWhite : kGuiLight, 255, a), kText);
  q.FrameRect(Inset(r, 1), FadedColor(e.Hover ? kGuiWhite : kGuiHighlight, 255, a), kText);
  const int32_t x = Trunc(float(e.Left + 3) * g.ScaleX);
  const int32_t y = Trunc(float(2 * e.Top + e.Height) * g.ScaleY / 2 - float(TextHeight(g, "Wy")) / 2);
  const uint32_t white = FadedColor(kGuiWhite, 255, a);
  Text(g, e.Text, x, y, white);
  if (e.Focused && g.Clock && std::sin(double(g.Clock->TickCount()) / 250.0) > 0)
    Text(g, "_", x + TextWidth(g, e.Text), y, white);
}

void RenderPanel(const TMPanel& p, const TGuiContext& g, double a) {
  TQuadGraph& q = *g.Graph;
  const TFloatRect r = Box(g, p.Left, p.Top, p.Width, p.Height);
  q.DriftTextureRect(g.MenuImage, r, FadedColor(kGuiDark, 64, a), FadedColor(kGuiMiddle, 255, a), kText);
  q.FrameRect(r, FadedColor(kGuiLight, 255, a), kText);
  q.FrameRect(Inset(r, 2), FadedColor(kGuiHighlight, 255, a), kText);
  Text(g, p.Caption, Trunc(float(p.Left) * g.ScaleX), Trunc(float(p.Top) * g.ScaleY), FadedColor(kGuiWhite, 255, a));
}

void RenderList(const TMStrLst& l, const TGuiContext& g, double a) {
  TQuadGraph& q = *g.Graph;
  const ListLayout o = LayoutOf(l, g);
  const uint32_t white = FadedColor(kGuiWhite, 255, a);
  if (l.Kind == wkListTall) {
    const uint32_t frame = white;
    const int32_t pitchInt = Trunc(o.pitch);
    const int32_t textTop = Trunc(float(l.Top + 2) * g.ScaleY);
    for (int32_t d = o.first; d <= o.last; ++d) {
      const std::string& row = l.Items[size_t(d)];
      const float boxTop = o.pitch * float(d - l.First) + o.top + 1;
      const uint32_t fill = FadedColor(d == 0 ? kGuiHighlight : kGuiLight, 255, a);
      const uint32_t ink = FadedColor(d == 0 ? kGuiYellow : d == l.Selected ? kGuiGreen : kGuiWhite, 255, a);
      int32_t offset = 0;
      Columns(row, [&](int32_t c, std::string_view text) {
        const int32_t width = BrowserColumnWidth(c);
        const float boxLeft = float(l.Left + offset) * g.ScaleX + 1;
        q.FrameBounds(frame, kText, boxLeft, boxTop, float(width) * g.ScaleX, o.pitch);
        q.FillBounds(fill, fxMultiply, boxLeft, boxTop, float(width) * g.ScaleX, o.pitch);
        if (g.Font) {
          const size_t n = FittingLength(*g.Font, text, float(width - 2) * g.ScaleX);
          Text(g, text.substr(0, n), Trunc(float(l.Left + offset + 2) * g.ScaleX), pitchInt * (d - l.First) + textTop,
               ink);
        }
        offset += width;
      });
    }
  } else {
    const int32_t x = Trunc(o.left), top = Trunc(o.top);
    for (int32_t d = o.first; d <= o.last; ++d) {
      const bool selected = d == l.Selected;
      Text(g, l.Items[size_t(d)], selected ? Trunc(float(l.Left + 2) * g.ScaleX) : x, o.h * (d - l.First) + top,
           selected ? FadedColor(kGuiGreen, 255, a) : white);
    }
  }
  if (int64_t(l.Items.size()) > l.Rows) {
    Text(g, " [Up]", Trunc(o.left), Trunc(o.top - float(o.h)), white);
    Text(g, " [Down]", Trunc(o.left), Trunc(o.top + o.pitch * float(int64_t(o.last) - l.First + 1)), white);
  }
}

}  // namespace

void RenderWindow(const TGuiWindow& Window, const TGuiContext& Gui) {
  if (!Gui.Graph) return;
  const double a = FadeAlpha(Gui.FadeCounter);
  for (const TMWidget& w : Window.Widgets) {
    if (const auto* b = std::get_if<TMButton>(&w)) {
      RenderButton(*b, Gui, a);
    } else if (const auto* e = std::get_if<TMEdit>(&w)) {
      RenderEdit(*e, Gui, a);
    } else if (const auto* l = std::get_if<TMLabel>(&w)) {
      Text(Gui, l->Text, Trunc(float(l->Left) * Gui.ScaleX), Trunc(float(l->Top) * Gui.ScaleY),
           FadedColor(kGuiWhite, 255, a));
    } else if (const auto* p = std::get_if<TMPanel>(&w)) {
      RenderPanel(*p, Gui, a);
    } else if (const auto* s = std::get_if<TMStrLst>(&w)) {
      RenderList(*s, Gui, a);
    }
  }
}

std::string_view MapNamePrefix(std::string_view Map) {
  const size_t bar = Map.find('_');
  return bar == std::string_view::npos ? Map : Map.substr(0, bar + 1);
}

bool RotationAccepts(const std::vector<std::string>& Rotation, std::string_view Map) {
  return Rotation.empty() || os::SameText(MapNamePrefix(Rotation.front()), MapNamePrefix(Map));
}

bool TMapPreview::ShowFile(gfx::Device* Device, const std::string& Path, uint32_t Format) {
  Unload();
  const std::string file = os::ResolvePath(Path);
  // The loader reports a missing file in a message box: look first.
  if (!os::FileExists(file)) return false;
  int32_t rc = -1;
  try {
    rc = image_.LoadFromFile(Device, file, 192, 160, 256, 256, Format);
  } catch (const std::exception&) {
    rc = -1;
  }
  if (rc != 0) {
    image_.Unload();
    return false;
  }
  source_ = file;
  return true;
}

bool TMapPreview::ShowMap(gfx::Device* Device, const std::string& Base, const std::string& Map, uint32_t Format) {
  if (os::IsPlainName(Map) && ShowFile(Device, Base + "/Maps/" + Map + "/image.bmp", Format)) return true;
  return ShowFile(Device, Base + "/Texture/nomap.bmp", Format);
}

void TMapPreview::Unload() {
  image_.Unload();
  source_.clear();
}

std::vector<std::string> ReadMapInfo(const std::string& Base, const std::string& Map) {
  std::string text;
  if (!os::IsPlainName(Map) || !os::ReadFile(os::ResolvePath(Base + "/Maps/" + Map + "/info.txt"), text)) return {};
  return os::SplitLines(text);
}

void ShowLocalMap(TGuiWindow& Window, const std::string& Map, const TMapShow& Show) {
  if (TMEdit* name = Window.Edit(kLocalMapName)) name->Text = Map;
  if (Show.Preview) Show.Preview->ShowMap(Show.Device, Show.Base, Map, Show.Format);
  if (TMStrLst* info = Window.List(kLocalMapInfo)) {
    info->Items = ReadMapInfo(Show.Base, Map);
    info->First = 0;
    info->Selected = -1;
  }
}

void LocalGameListClick(TGuiWindow& Window, int32_t Index, int32_t Row, const TMapShow& Show) {
  TMStrLst* list = Window.List(Index);
  if (!list || Row < 0 || size_t(Row) >= list->Items.size()) return;
  if (Index == kLocalMapList) {
    const std::string map = list->Items[size_t(Row)];
    TMStrLst* rotation = Window.List(kLocalRotation);
    if (list->Selected == Row && rotation && RotationAccepts(rotation->Items, map)) rotation->Items.push_back(map);
    list->Selected = Row;
    ShowLocalMap(Window, map, Show);
  } else if (Index == kLocalRotation && list->Selected == Row) {
    list->Items.erase(list->Items.begin() + Row);
    list->Selected = -1;
    const int32_t count = int32_t(list->Items.size());
    list->First = std::clamp(list->First, 0, std::max(0, count - list->Rows));
  } else {
    list->Selected = Row;
  }
}
