#include "render/RenderAssets.h"

TPatternImage* TRenderAssets::Image(int32_t index) const {
  if (index < 0 || size_t(index) >= Images.size()) return nullptr;
  return Usable(Images[size_t(index)]);
}

TPatternImage* TRenderAssets::Skin(int32_t skin, int32_t part) const {
  if (skin < 0 || size_t(skin) >= Skins.size() || part < 0 || part >= kSkinParts) return nullptr;
  return Usable(Skins[size_t(skin)][size_t(part)]);
}

TPatternImage* TRenderAssets::Emoticon(int32_t index) const {
  if (index < 0 || size_t(index) >= EmoticonImages.size()) return nullptr;
  return Usable(EmoticonImages[size_t(index)]);
}

void AppendColourCodeTokens(std::vector<std::array<std::string, 4>>& tokens) {
  for (char d = '0'; d <= '9'; ++d) tokens.push_back({std::string{'^', d}, "", "", ""});
}
