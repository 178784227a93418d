#include "media/EnumUnit.h"

#include "media/MediaTypes.h"

namespace {

bool InBitClass(uint32_t format, int32_t bits) {
  switch (bits) {
    case 16: return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
    case 24: return format == D3DFMT_R8G8B8;
    case 32: return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
    default: return false;
  }
}

}  // namespace

bool TModeList::Enumerate(gfx::Driver& Direct3D, int32_t Width, int32_t Height, int32_t Bits) {
  Clear();
  const int n = Direct3D.ModeCount();
  for (int i = 0; i < n; ++i) {
    gfx::DisplayMode m;
    if (!Direct3D.Mode(i, m)) {
      Clear();
      return false;
    }
    if (m.Width == Width && m.Height == Height && InBitClass(m.Format, Bits))
      Add(TModeRecord{m.Width, m.Height, m.RefreshRate, m.Format});
  }
  return true;
}

void TModeList::Add(const TModeRecord& Mode) { modes_.insert(modes_.begin(), Mode); }

bool TModeList::Clear() {
  const bool had = !modes_.empty();
  modes_.clear();
  return had;
}

void TModeList::SortByRefreshRate() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 1; i < modes_.size(); ++i) {
      if (modes_[i].RefreshRate > modes_[i - 1].RefreshRate) {
        std::swap(modes_[i], modes_[i - 1]);
        swapped = true;
      }
    }
  }
}

const TModeRecord* TModeList::PickMode(TRefreshRate RefreshRate) {
  if (modes_.empty()) return nullptr;
  SortByRefreshRate();
  const size_t n = modes_.size();
  switch (RefreshRate) {
    case rr_highest: return &modes_[0];
    case rr_higher: return &modes_[n < 3 ? 0 : 1];
    case rr_average: return &modes_[n / 2];
    case rr_custom:
      for (const TModeRecord& m : modes_)
        if (m.RefreshRate == customRefreshRate_) return &m;
      return &modes_[n - 1];
    case rr_lowest:
    case rr_default:
    default: return &modes_[n - 1];
  }
}
