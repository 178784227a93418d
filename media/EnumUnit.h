#pragma once
// Full-screen display modes of one size and pixel depth, and the choice of
// one by refresh rate.
#include <cstdint>
#include <vector>

#include "platform/gl/Device.h"

enum TRefreshRate { rr_default, rr_lowest, rr_average, rr_higher, rr_highest, rr_custom };

struct TModeRecord {
  int32_t Width = 0, Height = 0;
  int32_t RefreshRate = -1;
  uint32_t Format = 0;
};

class TModeList {
 public:
  explicit TModeList(int32_t CustomRefreshRate = 0) : customRefreshRate_(CustomRefreshRate) {}

  // The adapter's modes of exactly Width x Height in the bit class (16: R5G6B5,
  // X1R5G5B5; 32: X8R8G8B8, A8R8G8B8; 24: R8G8B8; others none). False, with
  // the list emptied, when a mode cannot be read; True otherwise, even when
  // nothing matched.
  bool Enumerate(gfx::Driver& Direct3D, int32_t Width, int32_t Height, int32_t Bits);
  // Inserts at the head, so the list runs in reverse order of enumeration.
  void Add(const TModeRecord& Mode);
  int32_t Count() const { return int32_t(modes_.size()); }
  // False when the list was empty already.
  bool Clear();
  // Highest rate first; equal rates keep their order.
  void SortByRefreshRate();
  // Null when the list is empty.
  const TModeRecord* PickMode(TRefreshRate RefreshRate);

  const std::vector<TModeRecord>& Modes() const { return modes_; }

 private:
  std::vector<TModeRecord> modes_;
  int32_t customRefreshRate_;
};
