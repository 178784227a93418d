#include "world/Services.h"

#include "platform/os/Paths.h"

// The null implementations carry no state, so sharing them is safe.
TAssets& NullAssets() {
  static TAssets n;
  return n;
}
TSounds& NullSounds() {
  static TSounds n;
  return n;
}
TRenderHooks& NullRenderHooks() {
  static TRenderHooks n;
  return n;
}
TLoadingFrame& NullLoadingFrame() {
  static TLoadingFrame n;
  return n;
}
TLanguage& NullLanguage() {
  static TLanguage n;
  return n;
}
TNetLink& NullNetLink() {
  static TNetLink n;
  return n;
}
TFrontEnd& NullFrontEnd() {
  static TFrontEnd n;
  return n;
}

std::string TServices::DataPath(const std::string& relative) const {
  return os::ResolvePath(DataRoot + "/" + relative);
}
