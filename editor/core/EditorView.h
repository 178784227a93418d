#pragma once
// The editor's map view: the map as the game shows it, drawn layer by layer
// through TQuadGraph, with the editing markers on top; the per-tick work
// (frame-rate label, static light map); and the mouse modes that edit the
// map through it. The window that hosts it (a GL widget) owns nothing of
// this but the drawing context; tests run it on the recording device.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/EditWindows.h"
#include "editor/core/MapEditor.h"
#include "media/BitmapFont.h"
#include "media/MediaTypes.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/os/Clock.h"

namespace tessel {

inline constexpr int32_t kViewWidth = 640;
inline constexpr int32_t kViewHeight = 480;
inline constexpr int32_t kDecorations = 9;
inline constexpr int32_t kWaterFrames = 114;
inline constexpr int32_t kWaterSide = 32;
inline constexpr int32_t kMaxLightSprites = 256;
// An item is hit by a click closer than this.
inline constexpr float kPickRadius = 32;
// The white border around the playable map: from world (32, 32), this wide.
inline constexpr float kBorderStart = 32;
inline constexpr float kBorderSize = 4064;

// The Tools window's "Appearance" switches, with its defaults.
struct TToolSwitches {
  bool LightSystem = true;
  bool ShowCollisionShapes = false;
  bool ShowHelpers = true;
  bool RenderTrees = true;
};

// A light queued for this tick's light map, at a tenth of screen size; its
// picture is the light-sprite bitmap of the same index.
struct TLightSprite {
  int32_t Width = 0, Height = 0, Left = 0, Top = 0;
};

// A terrain quad's sky reflection: its screen corners and each corner's alpha.
struct TSkyQuad {
  std::array<TFloatPoint, 4> Corners;
  std::array<uint8_t, 4> Alpha;
};

// "Medkit", a weapon's name for 1..6, else empty.
std::string PowerUpLabel(int32_t type);

class TEditorView {
 public:
  // The editor, graph and clock are the caller's and outlive the view.
  TEditorView(TMapEditor& editor, TQuadGraph& graph, os::Clock& clock = os::SystemClock());
  ~TEditorView();
  TEditorView(const TEditorView&) = delete;
  TEditorView& operator=(const TEditorView&) = delete;

  // View state.
  float CameraX = 0, CameraY = 0;        // world pixel at the view's top-left corner
  float ViewScaleX = 1, ViewScaleY = 1;  // world to screen
  bool WholeMapMode = false;             // every cell, not only those around the camera
  int32_t CameraCellX = 0, CameraCellY = 0;
  int32_t SelectedObject = -1;
  int32_t SelectedWayPoint = -1;
  int32_t LastMouseX = 0, LastMouseY = 0;  // world position at the last mouse move
  TToolSwitches Tools;
  std::string FpsLabel = "0";  // the Tools window's frame-rate text

  // Pictures. Decoration 0 stands in for a document without a ground
  // picture of its own. What could not be loaded stays unloaded and draws
  // nothing.
  std::array<std::unique_ptr<TPatternImage>, kDecorations> Decorations;
  std::unique_ptr<TPatternImage> SkyImage = std::make_unique<TPatternImage>();
  // One 64 x 64 texture holding one 64 x 48 pattern: the screen at a tenth.
  std::unique_ptr<TPatternImage> LightMapImage = std::make_unique<TPatternImage>();
  TBitmapFont PFont;
  // [frame][column][row]: the blue of each water frame's pixel, minus 128.
  std::vector<int8_t> WaterAnimation = std::vector<int8_t>(size_t(kWaterFrames) * kWaterSide * kWaterSide, 0);
  std::vector<TLightSprite> LightSprites;
  std::vector<TBitmap> LightSpriteBitmaps = std::vector<TBitmap>(kMaxLightSprites);
  std::vector<TSkyQuad> SkyReflections;

  // One line per start-up picture that is missing or damaged (stderr
  // unless replaced).
  std::function<void(const std::string&)> OnWarning;
  // Both buttons added an object with this index: the Scene window lists it.
  std::function<void(int32_t index)> OnSceneObjectAdded;

  // The show handler's work once the window exists: initialises the graph
  // (its host set by the caller) and loads the view's pictures and font, then
  // starts a new map. The graph's code (0 when it could be initialised).
  int32_t FormShow();
  // The 114 water frames, the decorations, the sky, the font and the light
  // map, on the graph's device. Each picture that fails is reported.
  void LoadViewImages();
  // New on the template, or an empty map when there is none (said on
  // stderr, not in a box: that is how the editor comes without data).
  void StartNewMap();

  // One frame.
  void LoopRender();
  // One tick: the frame-rate label (frameRate is the timer's measured rate)
  // and the static light map.
  void LoopProcess(int32_t frameRate);
  // Project > Exit and closing the window: true when the window may close.
  bool Exit1Click();

  // Draws pattern 0 of image on a quad turned by angle about (x, y), the
  // pivot given in parts of the pattern's width and height; positions in
  // world pixels. Quads wholly off the screen are skipped.
  void DrawRotatedPattern(TPatternImage* image, uint32_t effect, uint32_t color, float widthScale, float heightScale,
                          float pivotX, float pivotY, float angle, float x, float y);
  // Queues a light of bitmap (at a tenth of its size) centred at screen (x,
  // y); false when it lies off the screen or the queue is full.
  bool AddLightSprite(const TLightBitmap& light, float x, float y);
  // Ambient colour plus the queued lights into the light-map texture; empties the queue.
  void ComposeLightMap(TPatternImage& image);

  // The mouse on the view, in view pixels, with the edit windows as they are.
  void FormMouseDown(const TEditSnapshot& windows, TShiftState shift, int32_t x, int32_t y);
  void FormMouseMove(const TEditSnapshot& windows, TShiftState shift, int32_t x, int32_t y);
  // The Scene window's Add object without asking: LastObjectName again at
  // the view centre.
  void AddSceneObject(const TEditSnapshot& windows);
  // Places a new object of the folder "Object/<name>" at the view centre and
  // selects it (OnSceneObjectAdded then runs); an empty name only refreshes
  // the statistics. A name that is not a plain name of an object folder, or
  // a mesh that cannot be read, gives a message and changes nothing. True
  // when an object was added.
  bool AddObjectAtCentre(const std::string& name);

  TMapEditor& Editor() { return editor_; }
  TMapDocument& Doc() { return editor_.Doc; }
  // The document's ground picture, or decoration 0 while it has none.
  TPatternImage* GroundImage();

 private:
  struct TRange {
    int32_t From, To;
  };
  // Cells from camera cell + low to camera cell + high (or every cell in whole-map mode).
  TRange Cells(int32_t camera, int32_t low, int32_t high) const;
  TFloatPoint ToScreen(float x, float y) const;
  bool OffScreen(float left, float top, float right, float bottom) const;

  void TerrainPass();
  void DrawObjects(bool fore, bool back);
  void DrawBillows();
  void DrawSkyReflections();
  void DrawGroundDecorations();
  void DrawTrees();
  void DrawHelpers();
  void Border();

  // Helpers' primitives in screen pixels, skipped when wholly off the screen.
  void Square(uint32_t color, uint32_t flags, float cx, float cy, float side);
  void Outline(uint32_t color, float cx, float cy, float side);
  void Frame(uint32_t color, float left, float top, float width, float height);
  void ClippedLine(uint32_t color, float x0, float y0, float x1, float y1);
  void Label(const std::string& text, float x, float y, uint32_t color);

  // The map's lights into the light map, unless the ambient colour is white.
  void StaticLights();
  void Warn(const std::string& text);
  void LoadPicture(TPatternImage& image, const std::string& relative, int32_t side, uint32_t format);
  void ReadWaterFrames();

  // Mouse steps.
  void NaturalElement(const TEditSnapshot& w, int32_t wx, int32_t wy);
  bool WayPointPress(const TEditSnapshot& w, int32_t wx, int32_t wy);
  bool SpawnPointPress(const TEditSnapshot& w, int32_t wx, int32_t wy);
  bool PowerUpPress(const TEditSnapshot& w, int32_t wx, int32_t wy);
  bool LightPress(const TEditSnapshot& w, int32_t wx, int32_t wy);
  void Changed();

  TMapEditor& editor_;
  TQuadGraph& graph_;
  os::Clock& clock_;
  uint32_t now_ = 0;  // the frame's tick count
  uint32_t nextFpsTick_ = 0;
  bool fpsShown_ = false;
};

}  // namespace tessel
