#include "editor/core/Assets.h"

#include "platform/os/Paths.h"

namespace tessel {

std::string TAssets::DataPath(const std::string& relative) const { return os::ResolvePath(DataRoot + "/" + relative); }

}  // namespace tessel
