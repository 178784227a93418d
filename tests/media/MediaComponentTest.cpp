#include <gtest/gtest.h>

#include "media/MediaComponent.h"

namespace {

TEST(MediaComponent, LinkFollowsTheOwnersGraphs) {
  // Only the addresses matter to the link.
  alignas(8) char a[8], b[8];
  auto* ga = reinterpret_cast<TQuadGraph*>(a);
  auto* gb = reinterpret_cast<TQuadGraph*>(b);
  TCustomMediaComponent c;
  EXPECT_EQ(c.QuadGraph(), nullptr);
  c.GraphAdded(ga);
  EXPECT_EQ(c.QuadGraph(), ga);
  c.GraphAdded(gb);  // a set link stays
  EXPECT_EQ(c.QuadGraph(), ga);
  c.GraphRemoved(gb);
  EXPECT_EQ(c.QuadGraph(), ga);
  c.GraphRemoved(ga);
  EXPECT_EQ(c.QuadGraph(), nullptr);
  c.GraphAdded(gb);
  EXPECT_EQ(c.QuadGraph(), gb);
}

}  // namespace
