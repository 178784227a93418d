#pragma once
// What the renderer draws with: non-owning pointers into the client's banks.
// A lookup out of range, of a null entry or of an image that holds no
// textures gives null, and a null picture draws nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "media/PatternUnit.h"

constexpr int32_t kSkinParts = 12;
// Ragdoll pieces of a skin, parts 6..11; the rest the living figure.
constexpr int32_t kSkinLegs = 0, kSkinStrafeA = 1, kSkinStrafeB = 2, kSkinTorso = 3, kSkinTorsoShort = 4,
                  kSkinAvatar = 5, kSkinHead = 6, kSkinRagTorso = 7, kSkinForearm = 8, kSkinUpperArm = 9,
                  kSkinLowerLeg = 10, kSkinThigh = 11;

struct TRenderAssets {
  // The image bank by index; map object textures follow the fixed entries.
  std::vector<TPatternImage*> Images;
  // Per skin, its twelve parts.
  std::vector<std::array<TPatternImage*, kSkinParts>> Skins;
  TPatternImage* SkyImage = nullptr;
  TPatternImage* GroundAnimImage = nullptr;
  TPatternImage* MenuImage = nullptr;
  TPatternImage* LightMapImage = nullptr;
  // One picture per emoticon; the token rows: the emoticons' four aliases
  // each, then the ten colour codes "^0".."^9".
  std::vector<TPatternImage*> EmoticonImages;
  std::vector<std::array<std::string, 4>> EmoticonTokens;
  TBitmapFont* PFont = nullptr;
  TBitmapFont* BigFont = nullptr;
  TBitmapFont* Counter = nullptr;
  TBitmapFont* Counter2 = nullptr;
  TBitmapFont* ScoreFont = nullptr;

  TPatternImage* Image(int32_t index) const;
  TPatternImage* Skin(int32_t skin, int32_t part) const;
  TPatternImage* Emoticon(int32_t index) const;
  TPatternImage* Sky() const { return Usable(SkyImage); }
  TPatternImage* GroundAnim() const { return Usable(GroundAnimImage); }
  TPatternImage* Menu() const { return Usable(MenuImage); }
  TPatternImage* LightMap() const { return Usable(LightMapImage); }
  int32_t SkinCount() const { return int32_t(Skins.size()); }

  static TPatternImage* Usable(TPatternImage* image) { return image && image->Loaded() ? image : nullptr; }
};

// Appends the ten colour-code rows after the emoticon aliases.
void AppendColourCodeTokens(std::vector<std::array<std::string, 4>>& tokens);
