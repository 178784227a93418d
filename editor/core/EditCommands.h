#pragma once
// The Edit and Help menus' commands: map properties (their first step),
// the mini-map, DXF import, the collision-shape editor and the web page;
// and the light shapes the Static Lights window lists.
#include <functional>
#include <string>
#include <vector>

#include "editor/core/EditorView.h"
#include "editor/core/MapEditor.h"
#include "media/TGAReader.h"

namespace tessel {

inline constexpr const char* kVersion = "Version 1.02";
// Where the collision-shape editor and the web page are found unless
// "tessel.ini" [Tools] ShapeEditor and WebPage say otherwise; a relative
// path starts from the working folder.
inline constexpr const char* kDefaultShapeEditor = "../Hullwright/editor";
inline constexpr const char* kDefaultWebPage = "https://kav3.example.org/tessel/";
// The mini-map: the view's top-left 410 x 410 pixels (the whole map at a
// tenth) stretched to 160 x 160.
inline constexpr int32_t kMiniMapGrab = 410;
inline constexpr int32_t kMiniMapSide = 160;

// The first step of Edit > Map properties: a map that was never saved is
// saved under a name first. True when the dialog may open.
bool PrepareMapProperties(TMapEditor& editor);

// Renders one frame with the view's settings as they are and reads back
// its pixels, top row first; false when it cannot.
using TGrabFrame = std::function<bool(TBitmap& frame)>;
// Edit > Create a mini-map: the whole map at a tenth from the camera at
// (0, 0), without lights, outlines and helpers, written as the map folder's
// "minimap.bmp". Every view setting comes back, also on failure. A map that
// was never saved has no folder: a message asks to save it first.
bool Createaminimap1Click(TEditorView& view, const TGrabFrame& grab);

// Edit > Import DXF objects: asks for a name, a shape and two textures and
// checks them all before the folders "Object/<name>" and
// "Texture/Object/<name>" are made, so a cancel or a failure leaves none.
// Textures are stored as "texture.bmp" and "texture_lo.bmp".
bool ImportDXFobjects1Click(TMapEditor& editor);

struct TToolSettings {
  std::string ShapeEditor = kDefaultShapeEditor;
  std::string WebPage = kDefaultWebPage;
};
// "tessel.ini" of the working folder, [Tools].
TToolSettings ReadToolSettings(const TAssets& assets);

// Edit > Edit collision shape: starts the outside program, with no shell
// and no arguments, in the working folder; a message names it when it
// cannot be started.
bool Editobjectscollisionshape1Click(TMapEditor& editor);
// Help > Visit our webpage.
bool VisitWebPage1Click(TMapEditor& editor);

// The folders of "Texture/Light/Custom", sorted, plain names only.
std::vector<std::string> LightShapes(const TAssets& assets);

}  // namespace tessel
