#pragma once
// Where the editor finds its data and puts its pictures: the data root that
// stands for "..\.." and the drawing device the host program hands over.
#include <stdexcept>
#include <string>

#include "platform/gl/Device.h"

namespace tessel {

struct TAssets {
  // Pictures load on this device; without one (no view yet) none load.
  gfx::Device* Device = nullptr;
  std::string DataRoot = "../..";
  // The editor's working folder (Editor/Bin): "tessel.ini" and the programs
  // it names are found from here.
  std::string WorkFolder = ".";

  // "Maps/x/map.ini" under the data root, resolved case-insensitively.
  std::string DataPath(const std::string& relative) const;
};

// A file the editor cannot take in; the text names the file and the reason.
class TEditorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessel
