#pragma once
// Fixtures of the renderer, shared by its tests, the benchmark and the frame
// card: a bank holding every picture at its real size on any device, a world
// full of players, shots and particles, and a reader that turns the recording
// device's log back into quads.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"
#include "render/Frame.h"
#include "render/LightMap.h"
#include "render/RenderAssets.h"
#include "world/Services.h"

struct TWorld;
class MapFixture;

namespace fixture {

// A colour of its own for every index (0x00BBGGRR).
uint32_t IndexColour(int32_t index);

// A picture of `count` textures tw x th cut into pw x ph patterns, each
// pattern a flat colour (brighter with its number) with a bar at its top
// that shows which way is up; alpha formats are a see-through ellipse with an
// opaque rim, its radii `size` times the pattern's halves.
std::unique_ptr<TPatternImage> FlatImage(gfx::Device* device, int32_t tw, int32_t th, int32_t pw, int32_t ph,
                                         int32_t count, uint32_t format, uint32_t colour, float size = 1);
// Fills every texel of an image with one value in the image's format.
void FillImage(TPatternImage& image, uint32_t argb);

// A square light picture of `size` pixels: `peak` at the centre falling to 0
// at the edge, in every channel.
TLightBitmap RadialLight(int32_t size, uint8_t peak);

// Every picture the renderer draws. With a game folder, an entry whose file
// is there and loads comes from it; every other one is a flat picture with
// the entry's sizes, coloured by its index. Fonts come from the baked fonts
// of `fontDir` (the game folder's Fonts) when given.
class TFixtureBank {
 public:
  explicit TFixtureBank(TQuadGraph& graph, const std::string& gameDir = "", const std::string& fontDir = "");
  TFixtureBank(const TFixtureBank&) = delete;
  TFixtureBank& operator=(const TFixtureBank&) = delete;

  TRenderAssets Assets;
  std::vector<std::unique_ptr<TPatternImage>> Images;
  std::unique_ptr<TPatternImage> Sky, GroundAnim, Menu, LightMap;
  // Skin 0 has every part, skin 1 no ragdoll parts.
  std::vector<std::array<std::unique_ptr<TPatternImage>, kSkinParts>> Skins;
  std::vector<std::unique_ptr<TPatternImage>> Emoticons;
  std::unique_ptr<TBitmapFont> PFont, BigFont, Counter, Counter2, ScoreFont;
  int32_t FromFiles = 0;  // entries read from the game folder
  gfx::Device* Device = nullptr;  // the device the pictures were made on

  // A font by its name in the assets ("PFont", "Counter", ...); null for none.
  const TBitmapFont* Font(std::string_view name) const;

  // An image appended to the bank (a map object's texture); its index.
  int32_t AddImage(std::unique_ptr<TPatternImage> image, const std::string& name);

  struct Owner {
    std::string Name;          // "bank 17", "sky", "ground", "skin 1.4", "emoticon 0", "lightmap", "font", ...
    int32_t Bank = -1;         // bank index, -1 for the other pictures
    const TPatternImage* Image = nullptr;
    int32_t TextureIndex = 0;  // which texture of the image
  };
  // What a texture id belongs to; null for a texture not made here.
  const Owner* OwnerOf(int32_t textureId) const;

 private:
  void Track(const TPatternImage* image, const std::string& name, int32_t bank);
  std::map<int32_t, Owner> owners_;
};

// One quad as the device received it.
struct TQuad {
  std::string Image;  // owner name; "" untextured, "?" a texture not of the bank
  int32_t Bank = -1;
  int32_t Pattern = -1;  // -1 when the coordinates name no whole pattern
  bool Mirror = false, Flip = false;
  int32_t Effect = 0;  // blend effect 0..8 (9 reads as 2: the same factors)
  bool Modulate = false;
  std::array<TFloatPoint, 4> Corners{};  // device positions (pattern quads carry the -0.5 shift)
  std::array<uint32_t, 4> Colors{};      // 0xAABBGGRR
  std::array<TFloatPoint, 4> UV{};
  // The corner centre, the shift taken back out.
  TFloatPoint Centre() const;
};
// The quads of a log, in order, with the texture and blend state that was
// current for each.
std::vector<TQuad> ReadQuads(const std::vector<gfx::Call>& log, const TFixtureBank* bank);

// A run of glyphs spelling a text in one font, as the device received it.
struct TTextHit {
  float X = 0, Y = 0;   // the first glyph's top-left corner, the pixel shift taken out
  uint32_t Colour = 0;  // the first glyph's (0xAABBGGRR)
  int32_t Effect = 0;
  bool Modulate = false;
  size_t First = 0;  // index of the first glyph's quad
};
// Every place where the quads spell `text` in the font of the bank named
// `font` ("PFont", "BigFont", "Counter", "Counter2", "ScoreFont"), in order.
std::vector<TTextHit> FindText(const std::vector<TQuad>& quads, const TFixtureBank& bank, std::string_view font,
                               std::string_view text);

// Language lines: "L<n>" for line n unless set.
class TLines final : public TLanguage {
 public:
  std::vector<std::string> Lines;
  bool Numbered = true;
  std::string Line(int32_t index) override;
  // The lines of a "language.txt"; false when it cannot be read.
  bool LoadFile(const std::string& path);
};

// The front end's settings and flags as a frame reads them.
class TFrameFrontEnd final : public TFrontEnd {
 public:
  int32_t Detail = 2;
  bool MenuOpen = false, Chat = false;
  std::string Name = "Nick";
  int32_t DetailLevel() override { return Detail; }
  bool LowObjectTextures() override { return true; }
  bool Overview() override { return false; }
  int32_t EffectsLevel() override { return 2; }
  bool InGameMenuOpen() override { return MenuOpen; }
  bool ChatOpen() override { return Chat; }
  int32_t ScreenWidth() override { return 640; }
  int32_t ScreenHeight() override { return 480; }
  float ScaleX() override { return 1; }
  float ScaleY() override { return 1; }
  std::string PlayerName() override { return Name; }
  bool ServerAddressGiven() override { return false; }
  void LeaveGame() override {}
  void CloseChatLine() override {}
  std::string SelectedLocalMap() override { return {}; }
};

// A device that takes everything and draws nothing: the cost of the
// renderer and the batch alone. It counts draw calls and vertices.
class NullDevice : public gfx::Device {
 public:
  NullDevice() : Device(640, 480) {}
  ~NullDevice() override { ReleaseAllTextures(); }
  bool CreateStreams(int) override { return true; }
  bool SetTexture(gfx::Texture*) override { return true; }
  bool SetBlend(bool, gfx::BlendFactor, gfx::BlendFactor) override { return true; }
  bool SetBlendEnabled(bool) override { return true; }
  bool SetAlphaOp(gfx::AlphaOp) override { return true; }
  bool SetFilter(bool) override { return true; }
  bool SetDither(bool) override { return true; }
  bool BeginScene() override { return true; }
  bool EndScene() override { return true; }
  bool Clear(uint32_t, bool) override { return true; }
  bool Draw(gfx::Primitive, const gfx::TVertex* v, int n) override;
  gfx::PresentResult Present() override { return gfx::PresentResult::Ok; }
  bool ReadBackBuffer(std::vector<uint32_t>&) override { return false; }
  int64_t draws = 0, vertices = 0;
  float sink = 0;  // the last vertex read, so the copy is not optimised away

 protected:
  bool OnCreateTexture(gfx::Texture&) override { return true; }
  bool OnUnlock(gfx::Texture&) override { return true; }
  void OnReleaseTexture(gfx::Texture&) override {}
};

class NullDriver : public gfx::Driver {
 public:
  NullDevice* device = nullptr;
  int ModeCount() override { return 0; }
  bool Mode(int, gfx::DisplayMode&) override { return false; }
  bool DesktopMode(gfx::DisplayMode& m) override;
  bool ReadCaps() override { return true; }
  bool ReadIdentifier(std::string& name) override;
  std::unique_ptr<gfx::Device> CreateDevice(const gfx::PresentParams&) override;
};

// A crowded match for the benchmark and the card: the camera at (1000, 1000)
// at zoom 1, 32 players in view (4 on the rope, 4 dead), all 24 shots of each
// flying, and 20,000 particles made in seeded bursts as shots, impacts and
// explosions make them, three in four bursts in view.
void MakeBusyWorld(TWorld& w, uint64_t seed);

// The busy match on a map of a real one's size: the full fixture map
// (water, plants, 60 objects, a few of each layer moved into view) written
// to a temporary game folder and loaded, object textures from the bank,
// shore waves and grass near the view, rippling water, capture the flag,
// a storm with rain and a flash, ambient 0x404040 with 32 lights in the
// light map, full feeds, a named and scored player list and the local
// player in slot 0 with its bonus ready. With a game folder and a map name
// that map is loaded from there instead, as it is (its objects get flat
// textures). The services point into `frame`, which must outlive the
// world's use of them. Throws TMapError when the map cannot be loaded.
struct TBusyFrame {
  TBusyFrame();
  ~TBusyFrame();
  std::unique_ptr<MapFixture> Maps;
  TLines Language;
  TFrameFrontEnd FrontEnd;
  TFrameInput Input;  // the score table open
};
void MakeBusyFrame(TWorld& w, TFixtureBank& bank, TBusyFrame& frame, bool nocto, uint64_t seed = 2024,
                   const std::string& gameDir = "", const std::string& mapName = "");

// A TQuadGraph on the recording device with the fixture bank.
struct RecordingRig {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  gfx::RecordingDriver* driver = nullptr;
  std::unique_ptr<TFixtureBank> bank;

  explicit RecordingRig(int32_t width = 640, int32_t height = 480, const std::string& fontDir = "");
  std::vector<gfx::Call>& Log() { return driver->log; }
  // Flushes, puts the device back to no texture and no blending (what the
  // quad reader starts from) and empties the log.
  void ClearLog();
  // Flushes the batch, reads the quads drawn since the last ClearLog.
  std::vector<TQuad> Quads();
};

}  // namespace fixture
