#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "world/Geometry.h"
#include "platform/base/Numbers.h"

namespace {

TEST(Numbers, ConversionsGiveTheLowestIntegerWhenOutOfRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    int32_t trunc, round;
  };
  const std::vector<Case> cases = {
      {2.5, 2, 2},         {3.5, 3, 4},         {-2.5, -2, -2},          {-2.7, -2, -3},
      {2147483647.9, INT32_MAX, INT32_MIN},      {-2147483648.9, INT32_MIN, INT32_MIN},
      {3e9, INT32_MIN, INT32_MIN},               {nan, INT32_MIN, INT32_MIN},
      {-1e300, INT32_MIN, INT32_MIN},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Trunc(k.v), k.trunc) << k.v;
    EXPECT_EQ(Round(k.v), k.round) << k.v;
  }
  EXPECT_EQ(Round64(36000000000.5), 36000000000);
  EXPECT_EQ(Round64(nan), INT64_MIN);
  EXPECT_EQ(Trunc64(1e19), INT64_MIN);
  EXPECT_EQ(Trunc64(-7.9), -7);
}

TEST(Geometry, TablesAndExactTrig) {
  BuildTrigTables();
  EXPECT_EQ(SinTable()[900], 1.0f);
  EXPECT_EQ(CosTable()[0], 1.0f);
  EXPECT_EQ(SinTable()[53], float(SinDeg(5.3)));
  EXPECT_EQ(FastSinDeg(-90), SinTable()[2700]);
  EXPECT_EQ(FastSinDeg(-90), -1.0f);
  EXPECT_EQ(FastSinDeg(725.3f), SinTable()[53]);
  EXPECT_EQ(FastSinDeg(-0.05f), SinTable()[0]);
  EXPECT_EQ(FastCosDeg(360.0f), CosTable()[0]);
  EXPECT_EQ(FastSinDeg(std::nanf("")), SinTable()[2752]);  // the lowest integer, wrapped
  EXPECT_DOUBLE_EQ(SinDeg(30), 0.5);
  EXPECT_DOUBLE_EQ(CosDeg(60), 0.5);
}

TEST(Geometry, PointAngleFollowsTheGameConvention) {
  struct Case {
    float x2, y2, angle;
  };
  const std::vector<Case> cases = {
      {1, 0, 90}, {0, 1, 0}, {0, -1, 180}, {-1, 0, 270}, {1, 1, 45}, {0, 0, 90}, {-1, 1, 315}, {-1, -1, 225},
  };
  for (const auto& k : cases) EXPECT_EQ(PointAngle(0, 0, k.x2, k.y2), k.angle) << k.x2 << "," << k.y2;
  for (float dy : {-3.0f, -0.001f, 0.0f, 2.0f}) {
    for (float dx : {-5.0f, -0.0f, 1e-7f, 7.0f}) {
      const float a = PointAngle(10, 10, 10 + dx, 10 + dy);
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST(Geometry, DistancesAndAngleDifferences) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(Distance(-1, -1, 2, 3), 5.0f);
  EXPECT_EQ(AngleDiff(350, 10), 20.0f);
  EXPECT_EQ(AngleDiff(10, 350), 20.0f);
  EXPECT_EQ(AngleDiff(90, 270), 180.0f);
  EXPECT_EQ(AngleDiff(720, 0), 720.0f - 360.0f);  // not wrapped further
  EXPECT_TRUE(AngleIsAhead(3500000, 100000));
  EXPECT_FALSE(AngleIsAhead(100000, 3500000));
  EXPECT_FALSE(AngleIsAhead(1234, 1234));
  EXPECT_TRUE(AngleIsAhead(100000, 200000));
  EXPECT_FALSE(AngleIsAhead(INT64_MAX, 0));  // far out, but no overflow
}

TEST(Geometry, WorldToCellClampsToTheMap) {
  struct Case {
    float x, y;
    int32_t col, row;
  };
  const std::vector<Case> cases = {
      {-5, 5000, 0, 127},         {31.9f, 32, 0, 1},   {-31.9f, 4095.9f, 0, 127},
      {std::nanf(""), 64, 0, 2},  {1e20f, -1e20f, 0, 0},
  };
  for (const auto& k : cases) {
    const TCell c = WorldToCell(k.x, k.y);
    EXPECT_EQ(c.Col, k.col) << k.x;
    EXPECT_EQ(c.Row, k.row) << k.y;
  }
}

TEST(Geometry, LineTests) {
  EXPECT_GT(PointSide(0, 1, 0, 0, 1, 0), 0.0f);  // below a line running right
  EXPECT_LT(PointSide(0, -1, 0, 0, 1, 0), 0.0f);
  EXPECT_EQ(PointSide(5, 0, 0, 0, 1, 0), 0.0f);
  EXPECT_EQ(SignOf(0), 1);
  EXPECT_EQ(SignOf(-0.5f), -1);
  EXPECT_TRUE(SegmentCrossesLine(5, -1, 5, 1, 0, 0, 1, 0));  // beyond B still counts
  EXPECT_FALSE(SegmentCrossesLine(5, 0, 5, 1, 0, 0, 1, 0));  // touching is not crossing
  EXPECT_TRUE(SegmentCrossesLine(0, -1e-30f, 0, 1e-30f, -1, 0, 1, 0));  // no underflow to 0
}

TEST(Geometry, HitTriangle) {
  const CollisionTriangle t{0, 0, 100, 0, 0, 100};
  float angle = -1;
  EXPECT_FALSE(HitTriangle(t, angle, 50, 0, 0, 0));  // on an edge
  EXPECT_FALSE(HitTriangle(t, angle, 0, 0, 0, 0));   // on a vertex
  EXPECT_FALSE(HitTriangle(t, angle, 60, 60, 0, 0));
  EXPECT_EQ(angle, -1.0f);
  EXPECT_TRUE(HitTriangle(t, angle, 10, 10, 0, 0));
  EXPECT_EQ(angle, 90.0f);

  // Coming down into the top edge V1->V2 (bearing 90).
  EXPECT_TRUE(HitTriangle(t, angle, 20, 2, 0, 1));
  EXPECT_EQ(angle, 90.0f - 90.0f - 180.0f);
  // Coming from the left through edge V3->V1 (bearing 180).
  EXPECT_TRUE(HitTriangle(t, angle, 2, 20, 1, 0));
  EXPECT_EQ(angle, 180.0f - 90.0f - 180.0f);
  // Through the slanted edge V2->V3 from beyond it.
  EXPECT_TRUE(HitTriangle(t, angle, 45, 45, -1, -1));
  EXPECT_EQ(angle, PointAngle(100, 0, 0, 100) - 90.0f * SignOf(PointSide(45, 45, 100, 0, 0, 100)) - 180.0f);
}

}  // namespace
