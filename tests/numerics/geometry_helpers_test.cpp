/*
 * Pins down the results of small geometry and colour helpers, mostly where the input is degenerate
 * or sits on a limit: near-zero lengths, division by zero, segments without length, parallel rays,
 * rotations close to the identity and values outside a colour range. The tests share no state and
 * can run in any order. The segment tests build on each other in one respect: a ray hit is
 * confirmed by asking the closest-point function whether it lies on the segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "numerics/jet_colormap.h"
#include "numerics/quaternion_ops.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {
namespace {

using std::numbers::pi;

// A length of exactly 1e-8 still counts as zero, while 2e-8 is normalised.
TEST(VectorOps, NormalisingBelowTheToleranceGivesZero) {
  EXPECT_EQ(normalizedOrZero(Vec2(1e-9, 0)), Vec2::Zero());
  EXPECT_EQ(normalizedOrZero(Vec3(0, 1e-8, 0)), Vec3::Zero());
  EXPECT_NEAR((normalizedOrZero(Vec3(0, 2e-8, 0)) - Vec3::UnitY()).norm(), 0, 1e-15);
  EXPECT_NEAR((normalizedOrZero(Vec2(3, -4)) - Vec2(0.6, -0.8)).norm(), 0, 1e-15);
}

// Every component becomes the positive maximum whatever its numerator, so -1 / 0 does not give
// minus infinity and 0 / 0 does not give NaN.
TEST(VectorOps, DividingByZeroGivesTheLargestDouble) {
  const double big = std::numeric_limits<double>::max();
  EXPECT_EQ(divideOrMax(Vec3(-1, 0, 2), 0.0), Vec3(big, big, big));
  EXPECT_EQ(divideOrMax(Vec2(1, -2), 2.0), Vec2(0.5, -1));
}

TEST(SegmentGeometry, ClosestPointOnSegment) {
  struct Case {
    const char* name;
    Vec2 p;
    double t;
    Vec2 point;
  };
  // The segment is 4 long, so (2, 4) projects 1 along it and t is 1 / 4. For (-1, 0) and (7, -2)
  // the unclamped values would be -0.5 and 1.5, which are held to 0 and 1.
  const Vec2 a(1, 1), b(5, 1);
  const Case cases[] = {
      {"interior", Vec2(2, 4), 0.25, Vec2(2, 1)},
      {"before a", Vec2(-1, 0), 0.0, a},
      {"after b", Vec2(7, -2), 1.0, b},
      {"on the segment", Vec2(4, 1), 0.75, Vec2(4, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SegmentClosestPoint r = closestPointOnSegment(c.p, a, b);
    EXPECT_NEAR(r.t, c.t, 1e-15);
    EXPECT_NEAR((r.point - c.point).norm(), 0, 1e-15);
    EXPECT_NEAR(r.squaredDistance, (c.p - c.point).squaredNorm(), 1e-12);
  }
  // With both ends equal there is no direction to project on, so t is 0 and the distance is taken
  // to the point itself: 2 * 2 + 3 * 3 = 13.
  const SegmentClosestPoint degenerate = closestPointOnSegment(Vec2(3, 4), a, a);
  EXPECT_EQ(degenerate.t, 0);
  EXPECT_EQ(degenerate.point, a);
  EXPECT_DOUBLE_EQ(degenerate.squaredDistance, 13);
}

TEST(SegmentGeometry, RaySegmentIntersection) {
  struct Case {
    const char* name;
    Vec2 origin, direction, a, b;
    bool hit;
    double t;
  };
  // t is a distance, not a multiple of the given direction: (0, 2) reaches y = 3 at t = 3, not
  // 1.5. A collinear ray counts as a miss even though it runs over the segment, while touching an
  // end point is a hit.
  const Case cases[] = {
      {"straight hit", Vec2(0, 0), Vec2(0, 2), Vec2(-1, 3), Vec2(1, 3), true, 3},
      {"oblique hit", Vec2(0, 0), Vec2(1, 1), Vec2(2, 0), Vec2(2, 5), true, 2 * std::sqrt(2.0)},
      {"behind the origin", Vec2(0, 0), Vec2(0, -1), Vec2(-1, 3), Vec2(1, 3), false, 0},
      {"beside the segment", Vec2(5, 0), Vec2(0, 1), Vec2(-1, 3), Vec2(1, 3), false, 0},
      {"parallel", Vec2(0, 0), Vec2(1, 0), Vec2(-1, 3), Vec2(1, 3), false, 0},
      {"collinear", Vec2(-5, 3), Vec2(1, 0), Vec2(-1, 3), Vec2(1, 3), false, 0},
      {"through an end point", Vec2(1, 0), Vec2(0, 1), Vec2(-1, 3), Vec2(1, 3), true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = intersectRaySegment(c.origin, c.direction, c.a, c.b);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (!hit) continue;
    EXPECT_NEAR(hit->t, c.t, 1e-12);
    EXPECT_NEAR((hit->point - (c.origin + c.t * c.direction.normalized())).norm(), 0, 1e-12);
    EXPECT_NEAR(closestPointOnSegment(hit->point, c.a, c.b).squaredDistance, 0, 1e-20);
  }
}

TEST(QuaternionOps, ExpUndoesLogAndAxisAngleRecoversTheRotation) {
  struct Case {
    Vec3 axis;
    double angle;
  };
  // All angles are below pi, so w stays positive and the axis and angle come back as given, not as
  // the opposite axis with the remaining angle.
  const Case cases[] = {{Vec3(1, 0, 0), 0.3},
                        {Vec3(1, 2, 3).normalized(), 2.5},
                        {Vec3(0, 0, 1), pi / 2},
                        {Vec3(-1, 1, 0).normalized(), 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Eigen::Quaterniond q(Eigen::AngleAxisd(c.angle, c.axis));
    const Eigen::Quaterniond log = quaternionLog(q);
    EXPECT_EQ(log.w(), 0);
    // The logarithm holds half the angle along the axis: 0.3 about x gives (0.15, 0, 0).
    EXPECT_NEAR((log.vec() - c.axis * c.angle / 2).norm(), 0, 1e-12);
    EXPECT_NEAR((quaternionExp(log).coeffs() - q.coeffs()).norm(), 0, 1e-12);
    const AxisAngle axisAngle = toAxisAngle(q);
    EXPECT_NEAR(axisAngle.angle, c.angle, 1e-12);
    EXPECT_NEAR((axisAngle.axis - c.axis).norm(), 0, 1e-12);
  }
}

TEST(QuaternionOps, DegenerateCases) {
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  EXPECT_EQ(quaternionLog(identity).coeffs(), Eigen::Vector4d::Zero());
  EXPECT_EQ(quaternionExp(Eigen::Quaterniond(0, 0, 0, 0)).coeffs(), identity.coeffs());
  // Eigen takes w first, so this is a turn of about 2e-5 around x, small enough to be reported as
  // no rotation at all.
  const AxisAngle tiny = toAxisAngle(Eigen::Quaterniond(1, 1e-5, 0, 0));
  EXPECT_EQ(tiny.angle, 0);
  EXPECT_EQ(tiny.axis, Vec3::UnitX());
  // w a rounding step above 1 must not produce NaN.
  EXPECT_FALSE(std::isnan(quaternionLog(Eigen::Quaterniond(1 + 1e-15, 0, 0, 0)).x()));
}

TEST(JetColorMap, EntriesFollowThePiecewiseRamps) {
  const auto& jet = jetColorMap();
  // Blue starts at 9/16 and rises by 1/16 per entry, reaching 1 at entry 7. Green then takes 16
  // entries to reach 1 at 23, red does so at 39, green is back to 0 at 55, and red falls to 1/2 at
  // 63.
  EXPECT_TRUE(jet[0].isApprox(Eigen::Vector3f(0, 0, 0.5625f)));
  EXPECT_TRUE(jet[63].isApprox(Eigen::Vector3f(0.5f, 0, 0)));
  EXPECT_TRUE(jet[7].isApprox(Eigen::Vector3f(0, 0, 1)));
  EXPECT_TRUE(jet[23].isApprox(Eigen::Vector3f(0, 1, 1)));
  EXPECT_TRUE(jet[39].isApprox(Eigen::Vector3f(1, 1, 0)));
  EXPECT_TRUE(jet[55].isApprox(Eigen::Vector3f(1, 0, 0)));
  for (int k = 1; k < kJetSize; ++k) {
    SCOPED_TRACE(k);
    // Neighbouring entries differ by at most one ramp step in each channel.
    EXPECT_LE((jet[k] - jet[k - 1]).cwiseAbs().maxCoeff(), 1.0f / 16 + 1e-6f);
    EXPECT_GE(jet[k].minCoeff(), 0);
    EXPECT_LE(jet[k].maxCoeff(), 1);
  }
}

TEST(JetColorMap, IndexRulesTruncateAndClamp) {
  EXPECT_EQ(jetIndexForAngle(-pi), 0);
  // The middle of the range maps to 0.5 * 63 = 31.5, which is cut to 31 and not rounded up.
  EXPECT_EQ(jetIndexForAngle(0), 31);
  EXPECT_EQ(jetIndexForAngle(pi), 63);
  EXPECT_EQ(jetIndexForAngle(-4), 0);
  EXPECT_EQ(jetIndexForAngle(4), 63);
  EXPECT_EQ(jetIndexForAngle(0.5, 1.0), 47);  // trunc(1.5 / 2 * 63)
  EXPECT_EQ(jetIndexForValue(0, 2), 0);
  EXPECT_EQ(jetIndexForValue(1, 2), 31);
  EXPECT_EQ(jetIndexForValue(2, 2), 63);
  EXPECT_EQ(jetIndexForValue(-1, 2), 0);
  EXPECT_EQ(jetIndexForValue(5, 2), 63);
  // NaN needs a defined result, because converting it to an integer is undefined behaviour in C++.
  EXPECT_EQ(jetIndexForValue(std::nan(""), 2), 0);
}

}  // namespace
}  // namespace corvane
