#include "fold/frame_orthonormal.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>

#include "fold/sheet_patch.h"

namespace corvane {
namespace {

double handedness(const VertexFrame& f) { return f.t1.cross(f.t2).dot(f.n); }

double largestDifference(const VertexFrame& a, const VertexFrame& b) {
  return std::max(
      {(a.t1 - b.t1).cwiseAbs().maxCoeff(), (a.t2 - b.t2).cwiseAbs().maxCoeff(), (a.n - b.n).cwiseAbs().maxCoeff()});
}

TEST(FrameOrthonormal, AnOrthonormalFrameStaysAsItIs) {
  VertexFrame base;
  VertexFrame same = base;
  orthonormaliseFrame(same, true);
  EXPECT_EQ(same.t1, base.t1);
  EXPECT_EQ(same.t2, base.t2);
  EXPECT_EQ(same.n, base.n);
  for (const Eigen::Vector4d& q : {Eigen::Vector4d(0.3, -0.5, 0.7, 0.2), Eigen::Vector4d(-0.9, 0.1, 0.05, 0.4)}) {
    const Eigen::Matrix3d R = Eigen::Quaterniond(q(0), q(1), q(2), q(3)).normalized().toRotationMatrix();
    // Shrunk as least-squares frames are: only the directions count.
    VertexFrame frame{0.2 * R.col(0), 0.2 * R.col(1), 0.3 * R.col(2)};
    orthonormaliseFrame(frame, true);
    EXPECT_LT(largestDifference(frame, VertexFrame{R.col(0), R.col(1), R.col(2)}), 1e-15);
    // A frame whose normal is the opposite of its base's (a seam sewn with opposite normals) stays
    // left-handed.
    VertexFrame opposite{0.2 * R.col(0), 0.2 * R.col(1), -0.3 * R.col(2)};
    orthonormaliseFrame(opposite, false);
    EXPECT_LT(largestDifference(opposite, VertexFrame{R.col(0), R.col(1), -R.col(2)}), 1e-15);
  }
}

// Tangents a hair apart, in either order, as the last digits of a solve leave them where soft folds
// cross at large angles, and tangents turned to the wrong side of each other: the frame must not
// mirror, nor turn with that order.
TEST(FrameOrthonormal, NearlyCoincidentOrOpposedTangentsGiveOneRightHandedFrame) {
  const Vec3 n(0.1, -0.2, 1.0);
  const Vec3 u = Vec3(1, 0.3, 0).cross(n).normalized().cross(n).normalized();
  const Vec3 v = n.normalized().cross(u);
  auto tangent = [&](double angle) { return Vec3(0.1 * (std::cos(angle) * u + std::sin(angle) * v)); };
  struct Case {
    const char* name;
    double second;  // the second tangent's angle from the first's, radians
  };
  for (const Case& c :
       {Case{"coincident", 0.0}, Case{"a degree apart", 0.0175}, Case{"opposed", M_PI}, Case{"wrong side", -1.2}}) {
    SCOPED_TRACE(c.name);
    VertexFrame frames[2];
    for (int order = 0; order < 2; ++order) {
      const double hair = order == 0 ? 1e-9 : -1e-9;
      frames[order] = VertexFrame{tangent(0.4), tangent(0.4 + c.second + hair), 0.1 * n};
      orthonormaliseFrame(frames[order], true);
      EXPECT_NEAR(handedness(frames[order]), 1.0, 1e-12);
      EXPECT_NEAR(frames[order].t1.dot(frames[order].t2), 0.0, 1e-12);
    }
    EXPECT_LT(largestDifference(frames[0], frames[1]), 1e-6);
  }
  // A tangent along the normal, a hair to either side: the other tangent decides.
  VertexFrame frames[2];
  for (int order = 0; order < 2; ++order) {
    frames[order] = VertexFrame{Vec3(n + (order == 0 ? 1e-9 : -1e-9) * u), tangent(0.4), 0.1 * n};
    orthonormaliseFrame(frames[order], true);
    EXPECT_NEAR(handedness(frames[order]), 1.0, 1e-12);
  }
  EXPECT_LT(largestDifference(frames[0], frames[1]), 1e-6);
}

}  // namespace
}  // namespace corvane
