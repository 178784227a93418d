#pragma once
// Every picture and sound the client loads: the image bank, the sound bank,
// the announcer set, skins, emoticons, the light pictures and the single
// pictures of the menus, with their loaders. Loading never stops for a file
// that is missing or unreadable: the entry stays empty (an unloaded image, a
// 0 handle) and the file is named in the console log.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/PatternUnit.h"
#include "media/TGAReader.h"
#include "render/RenderAssets.h"

struct TClient;
class TQuadGraph;

constexpr int32_t kBankSounds = 69;
constexpr int32_t kAnnouncerSamples = 13;
constexpr int32_t kEmoticonAliases = 4;
// The image bank proper; map object textures are appended after it.
constexpr int32_t kFixedImages = 115;

enum class TSoundKind : uint8_t { Sample, LoopSample, Stream };

struct TSoundBankEntry {
  int32_t Id;
  std::string_view File;  // relative to the game folder
  TSoundKind Kind;
};
// Entries in id order (entry i has Id i).
const std::array<TSoundBankEntry, kBankSounds>& SoundBankTable();
// The files of an announcer set, in sample order.
const std::array<std::string_view, kAnnouncerSamples>& AnnouncerFiles();

// One entry of the sound bank: a sample or a stream handle (the other 0).
struct TSoundEntry {
  int32_t Sample = 0;
  int32_t Stream = 0;
  int32_t Id = 0;
};

struct TEmoticonEntry {
  std::string Name;  // picture "Texture/Emoticons/<name>.bmp"
  std::array<std::string, kEmoticonAliases> Aliases;
};

struct TAssetStore {
  // Bank and appended object textures; a freed object texture leaves null.
  std::vector<std::unique_ptr<TPatternImage>> Images;
  std::vector<TSoundEntry> Sounds;
  std::array<int32_t, kAnnouncerSamples> AnnouncerSamples{};
  // The lines of "skins.txt", each with its twelve parts and info lines; a
  // name that was refused or did not load keeps its place with no pictures.
  std::vector<std::string> SkinNames;
  std::vector<std::array<std::unique_ptr<TPatternImage>, kSkinParts>> SkinImages;
  std::vector<std::vector<std::string>> SkinInfo;
  std::vector<std::unique_ptr<TPatternImage>> EmoticonImages;
  std::vector<std::array<std::string, 4>> EmoticonTokens;
  // Single pictures.
  std::array<TPatternImage, 2> WindowBack;  // the background and its grey twin
  int32_t WindowBackColumns = 0;            // patterns per row of the backgrounds
  TPatternImage Title, Logo, Cursor, Menu, Sky, MapPreview, GroundAnim, LightMapImage;
  // Files that could not be loaded since the last start, for the console and tests.
  std::vector<std::string> Missing;

  // What the renderer draws with; RefreshRenderAssets after a change.
  TRenderAssets Render;
};

// Pattern side used to cut a window background for that screen side.
int32_t PatternSizeFor(int32_t ScreenDimension);
// The smallest integer not below x.
int32_t CeilToInt(double X);
// The HUD scale of a device width: ScaleX below 640, width / 1280 above 1280, else 1.
float UiScaleFor(int32_t Width, float ScaleX);

// The emoticon list: groups of five lines (name, four aliases), taken only
// while the line count is a multiple of five.
std::vector<TEmoticonEntry> ParseEmoticonList(std::vector<std::string> Lines);

// The twelve frames of the animated ground from a 512 x 512 picture (24 or
// 32 bits; pixels beyond a smaller one read black): a 6144 x 512 24-bit
// bitmap, frame k at x = 512 k, each frame rippled in place row by row.
TBitmap BuildAnimatedGroundFrames(const TBitmap& Picture);

// A 32-bit bitmap sliced into patterns, held in textures of the given size.
// The media layer's codes (0 success).
int32_t LoadImageFromBitmap(TPatternImage& Image, gfx::Device* Device, const TBitmap& Bitmap, int32_t PatternWidth,
                            int32_t PatternHeight, int32_t TextureWidth, int32_t TextureHeight, uint32_t Format);

// Loads a picture file of the game folder into an image, the path resolved
// case-insensitively; a missing or unreadable file leaves it empty, names
// it in the console log and gives a negative code.
int32_t LoadPicture(TClient& c, TPatternImage& Image, const std::string& Path, int32_t PatternWidth,
                    int32_t PatternHeight, int32_t TextureWidth, int32_t TextureHeight, uint32_t Format);

// The steps of the graphics start that load pictures; each needs the
// drawing device (c.Graph).
void LoadWindowBackgrounds(TClient& c);
void LoadEmoticons(TClient& c);
void LoadSkins(TClient& c);
void LoadLightPictures(TClient& c);
void LoadImageBank(TClient& c);
void LoadSinglePictures(TClient& c);
void CreateLightMapAtlas(TClient& c);
// The animated ground frames from "Texture/terrain/<name>" as a ".jpg".
void BuildAnimatedGround(TClient& c, const std::string& TerrainName);

// The sound bank and the announcer set; nothing while sound is off. A new
// announcer set frees the old one first.
void LoadSoundBank(TClient& c);
void LoadAnnouncer(TClient& c, const std::string& SetName);

// Frees every sample, stream and picture.
void FreeSounds(TClient& c);
void FreePictures(TClient& c);

// Points the renderer's view at the loaded pictures and the form's fonts.
void RefreshRenderAssets(TClient& c);

// An image appended to the bank (a map object texture): its index. A slot
// freed earlier is used again.
int32_t AddBankImage(TClient& c, std::unique_ptr<TPatternImage> Image);
// Frees an appended image; the fixed bank stays.
void FreeBankImage(TClient& c, int32_t Index);
