#pragma once
// The menus' widget toolkit, drawn with the game's own renderer. A window is
// an array of plain widgets, its panel first; it is processed once a tick
// and drawn once a frame. Geometry is in the 640 x 480 design space and is
// multiplied by the screen scales when it meets the cursor or the screen.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "media/PatternUnit.h"

class TBitmapFont;
class TQuadGraph;
class TSounds;
namespace gfx {
class Device;
}
namespace os {
class Clock;
}

// The kind byte that starts every widget.
enum : uint8_t { wkButton = 0, wkEdit = 1, wkLabel = 2, wkPanel = 3, wkList = 4, wkListTall = 5 };

struct TGuiWindow;
// A button's click or an edit box's Enter, given the window and the widget's index.
using TWidgetAction = std::function<void(TGuiWindow& Window, int32_t Index)>;

struct TMButton {
  uint8_t Kind = wkButton;
  TWidgetAction Action;  // may be empty
  std::string Caption;
  int32_t Left = 0, Top = 0, Width = 0, Height = 26;
  bool Hover = false;
};

struct TMEdit {
  uint8_t Kind = wkEdit;
  std::string Text;
  int32_t Left = 0, Top = 0, Width = 120, Height = 20;
  bool Focused = false;
  bool Hover = false;
  TWidgetAction Action;  // on Enter; may be empty
};

struct TMLabel {
  uint8_t Kind = wkLabel;
  std::string Text;
  int32_t Left = 0, Top = 0;
};

struct TMPanel {
  uint8_t Kind = wkPanel;
  std::string Caption;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TMStrLst {
  uint8_t Kind = wkList;  // wkList or wkListTall
  int32_t Left = 0, Top = 0;
  int32_t First = 0;      // first visible row
  int32_t Rows = 0;       // visible rows
  int32_t Selected = -1;  // -1 none
  bool Selectable = false;
  std::vector<std::string> Items;
};

using TMWidget = std::variant<TMButton, TMEdit, TMLabel, TMPanel, TMStrLst>;

uint8_t WidgetKind(const TMWidget& Widget);

struct TGuiWindow {
  std::vector<TMWidget> Widgets;  // element 0 is the panel

  // Rules of particular windows. A click on a row of a selectable list runs
  // OnListClick in place of the plain selection; OnEditDone runs when a box
  // gives up its focus to a click outside it, and on Enter.
  std::function<void(TGuiWindow& Window, int32_t Index, int32_t Row)> OnListClick;
  std::function<void(TGuiWindow& Window, int32_t Index)> OnEditDone;

  // The widget at Index when it is of that kind, else null.
  TMButton* Button(int32_t Index);
  TMEdit* Edit(int32_t Index);
  TMLabel* Label(int32_t Index);
  TMPanel* Panel(int32_t Index);
  TMStrLst* List(int32_t Index);
  const TMButton* Button(int32_t Index) const;
  const TMEdit* Edit(int32_t Index) const;
  const TMLabel* Label(int32_t Index) const;
  const TMPanel* Panel(int32_t Index) const;
  const TMStrLst* List(int32_t Index) const;
};

// The GUI's hold on mouse button 0: down now, and down at the previous tick.
struct TMouseLatch {
  bool Down = false;
  bool WasDown = false;
  bool Click() const { return Down && !WasDown; }
};

// What one tick or frame of a window sees: plain values and the things it
// draws and sounds with (any of them may be null: nothing is drawn or heard).
struct TGuiContext {
  float ScaleX = 1, ScaleY = 1;
  int32_t FadeCounter = 15;        // input only at 15; drawing fades by |FadeCounter| / 15
  float CursorX = 0, CursorY = 0;  // screen pixels
  TMouseLatch Mouse;
  TBitmapFont* Font = nullptr;   // the menu font (PFont): text and its sizes
  TSounds* Sounds = nullptr;     // sound bank: 6 click, 7 hover, 8 key
  TQuadGraph* Graph = nullptr;
  TPatternImage* ButtonImage = nullptr;
  TPatternImage* MenuImage = nullptr;  // the panels' drifting picture
  os::Clock* Clock = nullptr;          // the caret's blink
};

constexpr int32_t kSoundClick = 6, kSoundHover = 7, kSoundKey = 8;

// Palette (0x00BBGGRR).
constexpr uint32_t kGuiDark = 0x1A2233;       // RGB(51, 34, 26)
constexpr uint32_t kGuiMiddle = 0x344466;     // RGB(102, 68, 52)
constexpr uint32_t kGuiLight = 0x718DAF;      // RGB(175, 141, 113)
constexpr uint32_t kGuiHighlight = 0x92BEFE;  // RGB(254, 190, 146)
constexpr uint32_t kGuiWhite = 0xFFFFFF;
constexpr uint32_t kGuiBlack = 0x000000;
constexpr uint32_t kGuiGreen = 0x00FF00;
constexpr uint32_t kGuiYellow = 0x00FFFF;

// |FadeCounter| / 15, at most 1.
double FadeAlpha(int32_t FadeCounter);
// Rgb with Trunc(Full x a) in the top byte.
uint32_t FadedColor(uint32_t Rgb, int32_t Full, double a);

// Input of one tick: nothing unless the window is fully shown.
void ProcessWindow(TGuiWindow& Window, const TGuiContext& Gui);
void RenderWindow(const TGuiWindow& Window, const TGuiContext& Gui);
// A typed character for the window's focused edit box; false when no box
// has the focus or the character is a control character (none is typed).
bool EditKeyPress(TGuiWindow& Window, char Key, const TGuiContext& Gui);

// Server browser columns in design pixels.
int32_t BrowserColumnWidth(int32_t Column);
// The columns of a tall-list row: the texts between its "|"s, the text
// before the first one not shown (a row without one has none).
void ForEachColumn(std::string_view Row, const std::function<void(int32_t Column, std::string_view Text)>& Visit);
// The length of the longest start of Text narrower than Limit in Font: what
// cutting the last character until it fits leaves, found in one pass.
size_t FittingLength(const TBitmapFont& Font, std::string_view Text, float Limit);

// Plays a bank sound at the sound volume.
void PlayGuiSound(TSounds* Sounds, int32_t SoundId);

// The local-game window's widgets that its list rules name.
constexpr int32_t kLocalMapName = 13, kLocalMapList = 17, kLocalMapInfo = 18, kLocalRotation = 21;

// The name's start up to and including its first "_" (all of it without one).
std::string_view MapNamePrefix(std::string_view Map);
// A map may join a rotation that is empty or starts with a map of the same
// prefix, compared without case.
bool RotationAccepts(const std::vector<std::string>& Rotation, std::string_view Map);

// The map preview of the browser and local-game windows: one 192 x 160
// pattern on 256 x 256 textures.
class TMapPreview {
 public:
  // "<base>/Maps/<map>/image.bmp", or "<base>/Texture/nomap.bmp" when that
  // is missing, will not load or the name is no plain name.
  bool ShowMap(gfx::Device* Device, const std::string& Base, const std::string& Map, uint32_t Format);
  // One picture file (the browser's offline picture); false when it will not load.
  bool ShowFile(gfx::Device* Device, const std::string& Path, uint32_t Format);
  void Unload();
  // Null while nothing is loaded.
  TPatternImage* Image() { return image_.Loaded() ? &image_ : nullptr; }
  const std::string& Source() const { return source_; }

 private:
  TPatternImage image_;
  std::string source_;  // the file shown
};

// The lines of "<base>/Maps/<map>/info.txt"; none when it is missing or the
// name is no plain name.
std::vector<std::string> ReadMapInfo(const std::string& Base, const std::string& Map);

// Where a chosen map is shown.
struct TMapShow {
  TMapPreview* Preview = nullptr;
  gfx::Device* Device = nullptr;
  std::string Base = "..";
  uint32_t Format = 22;
};
// A map chosen in the local-game window: its name into the map box, its
// preview, its description into the info list scrolled to the top.
void ShowLocalMap(TGuiWindow& Window, const std::string& Map, const TMapShow& Show);
// The list rules of the local-game window: a click on the selected map adds
// it to the rotation when the rotation accepts it, and any click shows the
// map; a click on the selected rotation entry removes it.
void LocalGameListClick(TGuiWindow& Window, int32_t Index, int32_t Row, const TMapShow& Show);
