// How the pictures read, measured on their pixels: the 3-D half's studio look (a panel stands out
// of the backdrop, the two faces of a fold are shaded apart, the start view shows both), the
// colour legend, and fold bands that stay within their width.

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cli/design_steps.h"
#include "files/project_file.h"
#include "fold/fold_meetings.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "offscreen/offscreen_snapshot.h"
#include "offscreen/rgb_pixels.h"
#include "support/test_support.h"
#include "view/camera_framing.h"
#include "view/camera_projection.h"
#include "view/headless_view.h"

namespace corvane {
namespace {

using testing::pixel;

constexpr int kWidth = 400, kHeight = 200;

int grey(const Eigen::Vector3i& c) { return c.sum() / 3; }

void runStep(Workbench& wb, const std::string& name, const std::string& value) {
  CliDesignStep step;
  std::string why;
  ASSERT_TRUE(parseDesignStep(name, value, step, why)) << why;
  ASSERT_TRUE(runDesignStep(wb, step));
}

struct Picture {
  testing::ConsoleCapture quiet;
  Workbench wb;
  RgbImage image;
  HeadlessView view{&wb, kWidth, kHeight};

  void render() {
    ASSERT_TRUE(renderSnapshot(wb, kWidth, kHeight, image));
    frameDesign(view, wb);
  }
  // Where model point p lands through camera `index`, in window pixels (origin bottom-left).
  Eigen::Vector2d window(int index, const Vec3& p) {
    Vec3 w;
    EXPECT_TRUE(projectPoint(view.applyCamera(index), p, w));
    return w.head<2>();
  }
  // The folded point of the sheet vertex nearest flat point `uv`.
  Vec3 folded(const Vec2& uv) const {
    const CSheetMesh& sheet = *wb.scene->meshes[0];
    OpenMesh::VertexHandle best;
    for (OpenMesh::VertexHandle v : sheet.vertices())
      if (!best.is_valid() || (sheet.uv(v) - uv).norm() < (sheet.uv(best) - uv).norm()) best = v;
    const auto& p = sheet.point(best);
    return Vec3(p[0], p[1], p[2]);
  }
  // The backdrop behind row `row` (from the top): the right edge of the picture, which the framed
  // design leaves free.
  Eigen::Vector3i backdrop(int row) const { return pixel(image, kWidth - 1, row); }
};

// Pixel centres (column, row from the top) at least `inset` pixels inside the convex polygon of
// window points `corners` (counter-clockwise or clockwise).
std::vector<Eigen::Vector2i> pixelsInside(const std::vector<Eigen::Vector2d>& corners, double inset) {
  std::vector<Eigen::Vector2i> inside;
  double area = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Eigen::Vector2d &a = corners[i], &b = corners[(i + 1) % corners.size()];
    area += a.x() * b.y() - a.y() * b.x();
  }
  const double sign = area > 0 ? 1 : -1;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const Eigen::Vector2d c(x + 0.5, y + 0.5);
      bool in = true;
      for (size_t i = 0; i < corners.size() && in; ++i) {
        const Eigen::Vector2d &a = corners[i], &b = corners[(i + 1) % corners.size()];
        const Eigen::Vector2d edge = b - a;
        const double leftOf = sign * (edge.x() * (c.y() - a.y()) - edge.y() * (c.x() - a.x())) / edge.norm();
        in = leftOf >= inset;
      }
      if (in) inside.emplace_back(x, kHeight - 1 - y);
    }
  return inside;
}

TEST(StudioLook, AFreshSquarePanelStandsOutOfTheBackdrop) {
  Picture p;
  runStep(p.wb, "patch", "0,0 2,0 2,2 0,2");
  p.render();
  std::vector<Eigen::Vector2d> corners;
  for (const Vec2& uv : {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)}) corners.push_back(p.window(1, p.folded(uv)));
  const auto inside = pixelsInside(corners, 1.5);
  ASSERT_GT(inside.size(), 2000u) << "the panel covers a good part of its half";
  size_t apart = 0;
  for (const Eigen::Vector2i& q : inside)
    if (std::abs(grey(pixel(p.image, q.x(), q.y())) - grey(p.backdrop(q.y()))) >= 40) ++apart;
  EXPECT_GE(double(apart) / inside.size(), 0.9);
  // The backdrop runs from a light grey at the bottom to white at the top.
  EXPECT_GE(grey(p.backdrop(0)), 250);
  EXPECT_LE(grey(p.backdrop(kHeight - 1)), 215);
  EXPECT_GE(grey(p.backdrop(kHeight - 1)), 190);
}

// A right-angle sharp fold from the start view: both faces show, each on at least a fifth of the
// design's picture, shaded at least 25 grey levels apart.
TEST(StudioLook, TheStartViewShowsBothFacesOfARightAngleFoldShadedApart) {
  Picture p;
  runStep(p.wb, "patch", "0,0 2,0 2,2 0,2");
  runStep(p.wb, "fold", "90 0 1,-0.1 1,2.1");
  p.render();
  const auto face = [&](double x0, double x1) {
    std::vector<Eigen::Vector2d> corners;
    for (const Vec2& uv : {Vec2(x0, 0), Vec2(x1, 0), Vec2(x1, 2), Vec2(x0, 2)})
      corners.push_back(p.window(1, p.folded(uv)));
    return pixelsInside(corners, 1.5);
  };
  const auto left = face(0, 1), right = face(1, 2);
  const double total = double(left.size() + right.size());
  ASSERT_GT(total, 1000);
  EXPECT_GE(left.size() / total, 0.2);
  EXPECT_GE(right.size() / total, 0.2);
  const auto meanGrey = [&](const std::vector<Eigen::Vector2i>& pixels) {
    double sum = 0;
    for (const Eigen::Vector2i& q : pixels) sum += grey(pixel(p.image, q.x(), q.y()));
    return sum / std::max<size_t>(pixels.size(), 1);
  };
  EXPECT_GE(std::abs(meanGrey(left) - meanGrey(right)), 25) << meanGrey(left) << " " << meanGrey(right);
}

// The end colours of the jet map, as the legend bar shows them unlit.
int legendEndPixels(const RgbImage& image, int x0, int x1) {
  int low = 0, high = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const Eigen::Vector3i c = pixel(image, x, y);
      low += (c - Eigen::Vector3i(0, 0, 143)).cwiseAbs().maxCoeff() <= 2;
      high += (c - Eigen::Vector3i(128, 0, 0)).cwiseAbs().maxCoeff() <= 2;
    }
  return std::min(low, high);
}

TEST(StudioLook, ALegendShowsWhileAColourDisplayIsOn) {
  Picture p;
  ASSERT_TRUE(loadProject(p.wb, (testing::sourceDir() / "examples" / "tote" / "tote.xml").string()));
  p.render();
  EXPECT_EQ(legendEndPixels(p.image, 0, kWidth), 0);

  p.wb.renderOptions.showGaussK = 1;
  p.render();
  EXPECT_GE(legendEndPixels(p.image, kWidth / 2, kWidth), 4) << "in the 3-D half";
  EXPECT_EQ(legendEndPixels(p.image, 0, kWidth / 2), 0);

  p.wb.renderOptions.showGaussK = 0;
  p.wb.renderOptions.showFoldlet = 1;
  p.wb.renderOptions.showAngleField = 1;
  p.render();
  EXPECT_GE(legendEndPixels(p.image, 0, kWidth / 2), 4) << "the fold angles, in the pattern half";
}

// Distance from `q` to the polyline through `points`, closed or open.
double distanceToLine(const Vec2& q, const Polyline& points, bool closed) {
  double best = 1e300;
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vec2& a = points[i];
    const Vec2& b = points[(i + 1) % points.size()];
    const double t = std::clamp((q - a).dot(b - a) / std::max((b - a).squaredNorm(), 1e-300), 0.0, 1.0);
    best = std::min(best, (q - (a + t * (b - a))).norm());
  }
  return best;
}

// The tote's ring, a closed fold of width 0.4 turning tighter than that at its corners, is tinted
// only where the sheet lies within 0.4 of its centre line.
TEST(StudioLook, TheTotesRingBandStaysWithinItsWidth) {
  Picture p;
  ASSERT_TRUE(loadProject(p.wb, (testing::sourceDir() / "examples" / "tote" / "tote.xml").string()));
  constexpr int kSide = 480;  // the ring needs more pixels than the other checks
  ASSERT_TRUE(renderSnapshot(p.wb, kSide, kSide / 2, p.image));
  HeadlessView view(&p.wb, kSide, kSide / 2);
  frameDesign(view, p.wb);
  const FoldStroke& ring = p.wb.scene->folds[1][0];
  ASSERT_TRUE(ring.closed);
  // Its colour: jet entry 39 of a 45-degree fold over +-180 degrees, (1, 1, 0), mixed with white.
  const Eigen::Vector3i tint(255, 255, 166);
  const double pixelSize = 1 / view.ProjectedLength(1);
  // The pattern half looks straight at the plane: pixels map to design points affinely.
  const Vec2 origin = view.patternPoint(Vec2(0.5, 0.5));
  const Vec2 alongX = view.patternPoint(Vec2(1.5, 0.5)) - origin, alongY = view.patternPoint(Vec2(0.5, 1.5)) - origin;
  const auto design = [&](int x, int y) { return Vec2(origin + x * alongX + y * alongY); };
  int tinted = 0, outside = 0;
  for (int y = 0; y < kSide / 2; ++y)
    for (int x = 0; x < kSide / 2; ++x) {
      if ((pixel(p.image, x, y) - tint).cwiseAbs().maxCoeff() > 3) continue;
      ++tinted;
      if (distanceToLine(design(x, y), ring.points, true) > ring.width + 1.5 * pixelSize) ++outside;
    }
  EXPECT_GT(tinted, 500);
  EXPECT_EQ(outside, 0);
  // And the band is one even tint: every pixel well inside it, off the centre lines and away from
  // the marks of fold meetings, shows the tint (no streaks where it turns).
  const auto nearOtherMarks = [&](const Vec2& q) {
    for (const auto& patch : p.wb.scene->sheetPatches)
      for (const FoldMeeting& m : patch->foldMeetings)
        if ((m.point - q).norm() < 0.5) return true;
    for (const auto& strokes : p.wb.scene->folds)
      for (const FoldStroke& stroke : strokes)
        if (distanceToLine(q, stroke.points, stroke.closed) < 5 * pixelSize) return true;
    return false;
  };
  // Only the pixels about the ring.
  Eigen::AlignedBox2d box;
  for (const Vec2& point : ring.points) box.extend(point);
  int inside = 0, other = 0;
  for (int y = 0; y < kSide / 2; ++y)
    for (int x = 0; x < kSide / 2; ++x) {
      if (box.exteriorDistance(design(x, y)) > ring.width) continue;
      const Vec2 q = design(x, y);
      if (distanceToLine(q, ring.points, true) > ring.width - 2 * pixelSize) continue;
      ++inside;
      // Checked only where the colour differs: the marks of other folds may lie over the band.
      if ((pixel(p.image, x, y) - tint).cwiseAbs().maxCoeff() > 3 && !nearOtherMarks(q)) ++other;
    }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace corvane
