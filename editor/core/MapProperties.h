#pragma once
// The Map properties dialog without its widgets: the map folder's server-list
// picture, description, mini-map, music and ambient sound. Each choice is
// written to the map folder at once, not on Save; the description when the
// dialog closes, however it is closed.
#include <string>

#include "editor/core/MapEditor.h"
#include "media/TGAReader.h"

namespace tessel {

inline constexpr const char* kSilence = "_silence";
inline constexpr const char* kDefaultAmbient = "DM_WenHut.ogg";

class TMapProperties {
 public:
  // For the saved map the editor holds; the editor outlives this.
  explicit TMapProperties(TMapEditor& editor) : editor_(editor) {}

  TBitmapEx Image;          // "image.bmp", 192 x 160; empty (0 x 0) when missing or unreadable
  TBitmapEx MiniMap;        // "minimap.bmp", 160 x 160; likewise
  std::string Description;  // "info.txt", lines joined by CR LF
  std::string Music = kSilence;
  std::string Ambient = kDefaultAmbient;

  // Reads every value from the map folder.
  void FormShow();
  void Button1Click();  // picture
  void Button2Click();  // music
  void Button3Click();  // ambient sound
  void Button4Click();  // mini-map
  void Button6Click();  // silence
  // Writes the description unless it is as read; false after a message
  // when it could not be written.
  bool SaveDescription();

  std::string Folder() const { return editor_.MapFolder(editor_.Doc.MapName); }

 private:
  void ImportPicture(const char* file, int32_t width, int32_t height, const char* caption, TBitmapEx& shown);
  void AssignSound(const char* folder, const char* section, std::string& shown);
  bool WriteName(const char* section, const std::string& name);
  void Error(const std::string& text, const std::string& caption = kEditorTitle);

  TMapEditor& editor_;
  std::string shownDescription_;
};

}  // namespace tessel
