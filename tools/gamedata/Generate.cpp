#include "tools/gamedata/Generate.h"

#include <stdexcept>

namespace gamedata {

uint64_t SeedOf(const ManifestRow& row) { return HashText(row.Path); }

std::string MakeFile(const ManifestRow& row, const Context& ctx) {
  if (row.Load == "mesh" || row.Load == "collision" || row.Load == "grid") return MakeMapFile(row, ctx);
  if (row.IsSound()) return MakeSound(row, ctx);
  if (row.IsPicture()) return EncodePicture(MakePicture(row, ctx), row.Path);
  throw std::runtime_error("nothing to make for " + row.Path);
}

}  // namespace gamedata
