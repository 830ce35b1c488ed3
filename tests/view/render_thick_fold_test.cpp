// The thick fold's displays: the unrolled strip, and the cross-section whose pieces must stack by
// level and join into one continuous strip, read off a recording canvas.

#include "view/render_thick_fold.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "thickfold/thick_fold.h"
#include "model/workbench.h"
#include "numerics/jet_colormap.h"
#include "params/render_options.h"
#include "support/test_support.h"
#include "support/thick_folds.h"
#include "view/headless_view.h"
#include "view/recording_canvas.h"
#include "view/render_analysis.h"
#include "view/render_parts.h"
#include "view/scene_render.h"

namespace corvane {
namespace {

ThickFold folded(std::vector<int> order, double length = 8.0, double thickness = 0.1) {
  testing::ConsoleCapture quiet;
  return testing::solvedThickFold(std::move(order), length, thickness);
}

using testing::validStackOrders;

TEST(ThickFoldStrip, UnrollsEveryPieceAlongTheLengthInJetColours) {
  const ThickFold fold = folded({0, 1, 2});
  RecordingCanvas canvas;
  drawThickFoldStrip(canvas, fold);
  ASSERT_EQ(canvas.pass("thick fold strip").size(), 1u);
  const Batch& strip = canvas.pass("thick fold strip")[0]->batch;
  ASSERT_EQ(strip.positions.size(), 6u * (3 + 2));  // two triangles per segment and per fold
  float longest = 0;
  for (size_t i = 0; i < strip.positions.size(); ++i) {
    const Eigen::Vector3f& p = strip.positions[i];
    EXPECT_FLOAT_EQ(p.z(), 0.3f);
    EXPECT_TRUE(p.y() == 0 || std::abs(p.y() - 0.1f) < 1e-6f) << p.transpose();
    // The corner's own arc length picks its colour (a float position may sit one entry off).
    const int index = jetIndexForValue(p.x(), 8.0);
    EXPECT_TRUE(strip.colours[i].isApprox(jetColour(index)) || strip.colours[i].isApprox(jetColour(index - 1)) ||
                strip.colours[i].isApprox(jetColour(index + 1)))
        << i;
    longest = std::max(longest, p.x());
  }
  EXPECT_NEAR(longest, 8.0f, 1e-5f);  // both faces use up the whole length
}

// Every segment lies flat in the band of its level, and the face the folds turn about runs on
// without a gap from each segment through its fold into the next.
TEST(ThickFoldSection, PiecesStackByLevelAndJoinIntoOneStrip) {
  const double t = 0.1;
  for (int n = 1; n <= 5; ++n)
    for (const auto& order : validStackOrders(n)) {
      SCOPED_TRACE(::testing::PrintToString(order));
      const ThickFold fold = folded(order, 8.0, t);
      const auto quads = thickFoldSectionQuads(fold);
      ASSERT_EQ(quads.size(), size_t(2 * n - 1));
      for (int s = 0; s < n; ++s) {
        const auto& quad = quads[2 * s];
        const auto [low, high] = std::minmax({quad[0].y(), quad[1].y(), quad[2].y(), quad[3].y()});
        EXPECT_NEAR(low, (order[s] - order[0]) * t, 1e-9) << "segment " << s;
        EXPECT_NEAR(high, (order[s] - order[0] + 1) * t, 1e-9) << "segment " << s;
      }
      for (int k = 0; k + 1 < n; ++k) {
        const auto &before = quads[2 * k], &bend = quads[2 * k + 1], &after = quads[2 * k + 2];
        // Corners: 0 A start, 1 A end, 2 B end, 3 B start; the outer face is B when the fold turns
        // counter-clockwise, A otherwise.
        const bool aroundB = fold.foldSide[k];
        const int endCorner = aroundB ? 2 : 1, startCorner = aroundB ? 3 : 0;
        EXPECT_LT((before[endCorner] - bend[startCorner]).norm(), 1e-9) << "fold " << k;
        EXPECT_LT((bend[endCorner] - after[startCorner]).norm(), 1e-9) << "fold " << k;
      }
    }
}

TEST(ThickFoldSection, SelectedLayersAreDrawnWideAndGreyInsteadOfBlack) {
  ThickFold fold = folded({0, 1, 2});
  ASSERT_TRUE(fold.selectLevelAt(1.5 * fold.thickness));  // level 1: segment 1
  RenderOptions options;
  options.showHinge = 1;
  RecordingCanvas canvas;
  drawThickFoldSection(canvas, fold, options);
  EXPECT_EQ(canvas.passOrder(), (std::vector<std::string>{"thick fold section", "thick fold hinges",
                                                          "thick fold centre line", "thick fold selection"}));
  EXPECT_EQ(canvas.pass("thick fold section")[0]->batch.positions.size(), 6u * 5);
  EXPECT_EQ(canvas.pass("thick fold hinges")[0]->batch.positions.size(), 4u);
  // Segments 0 and 2 and both folds in black; segment 1 only in the selection.
  EXPECT_EQ(canvas.pass("thick fold centre line")[0]->batch.positions.size(), 2u * 4);
  const Batch& chosen = canvas.pass("thick fold selection")[0]->batch;
  EXPECT_EQ(chosen.style.lineWidth, 10);
  ASSERT_EQ(chosen.positions.size(), 2u);
  for (const Eigen::Vector3f& p : chosen.positions) EXPECT_NEAR(p.y(), 1.5 * fold.thickness, 1e-6);
  const auto quads = thickFoldSectionQuads(fold);
  const double middle = (quads[2][0].x() + quads[2][1].x() + quads[2][2].x() + quads[2][3].x()) / 4;
  EXPECT_NEAR((chosen.positions[0].x() + chosen.positions[1].x()) / 2, middle, 1e-5);
}

TEST(ThickFoldSection, TheViewDrawsBothDisplaysOnlyWhileAThickFoldExists) {
  Workbench workbench;
  HeadlessView view(&workbench, 400, 200);
  const ViewOverlays none;
  RecordingCanvas without;
  drawView(without, workbench, view, &none);
  EXPECT_TRUE(without.pass("thick fold strip").empty());

  workbench.thickFold = std::make_unique<ThickFold>(folded({1, 0}));
  RecordingCanvas with;
  drawView(with, workbench, view, &none);
  EXPECT_EQ(with.pass("thick fold strip").size(), 1u);
  EXPECT_EQ(with.pass("thick fold section").size(), 1u);

  workbench.renderOptions.foldCheckA = 30;  // the fold-check figure takes the 3-D half
  RecordingCanvas check;
  drawView(check, workbench, view, &none);
  EXPECT_TRUE(check.pass("thick fold section").empty());
  EXPECT_EQ(check.pass("thick fold strip").size(), 1u);
}

}  // namespace
}  // namespace corvane
