#pragma once
// The cut pattern of a design: every patch's flat pattern at true scale in millimetres, as lines
// and labels on six layers, laid out side by side on one sheet. Built once from the scene
// (buildCutPattern); the SVG, PDF and DXF writers only draw it.
//
// Sheet coordinates: millimetres, origin at the sheet's top left corner, x to the right, y
// downwards; the patterns are seen from their top side (the side the flat pattern view shows).

#include <array>
#include <string>
#include <vector>

#include "numerics/types.h"

namespace corvane {

struct Scene;

enum class CutLayer { Cut, Sew, Mountain, Valley, Notch, Text };
inline constexpr int kCutLayerCount = 6;
inline constexpr std::array<CutLayer, kCutLayerCount> kCutLayers = {
    CutLayer::Cut, CutLayer::Sew, CutLayer::Mountain, CutLayer::Valley, CutLayer::Notch, CutLayer::Text};

// "cut", "sew", "mountain", "valley", "notch", "text".
const char* cutLayerName(CutLayer layer);

struct CutPath {
  CutLayer layer = CutLayer::Cut;
  Polyline points;  // sheet coordinates; a closed path does not repeat its first point
  bool closed = false;
  int patch = -1;
};

struct CutLabel {
  CutLayer layer = CutLayer::Text;
  Vec2 at = Vec2::Zero();  // where the text's baseline starts, or its middle when `centred`
  double height = 0;       // font size (the em), mm
  bool centred = false;
  std::string text;  // UTF-8; the degree sign is the only character beyond ASCII the builder writes
  int patch = -1;
};

struct CutPattern {
  double width = 0, height = 0;  // of the sheet, mm
  std::vector<CutPath> paths;
  std::vector<CutLabel> labels;
  int patches = 0;
};

struct CutSettings {
  double unitMm = 10;          // one design unit, mm (> 0)
  double allowanceMm = 10;     // seam allowance, mm (>= 0; 0: the cut line is the sew line)
  std::string name = "patch";  // the design's name on the patch labels
};

// Layout of the sheet, mm.
inline constexpr double kCutSheetMargin = 10;  // around the patterns
inline constexpr double kCutPatchGap = 10;     // between neighbouring patterns
inline constexpr double kNotchLength = 3;      // of a notch where there is no allowance to cut into
inline constexpr double kLabelHeight = 5;      // of a patch label
inline constexpr double kAngleLabelHeight = 3.5;

// Every patch of the scene in patch order: its outline and holes as the sew line (layer Sew); the
// cut line at the allowance outside the outline and inside every hole (Cut; a hole narrower than
// twice the allowance is cut on its sew line, with a warning); each fold line as a score line on Mountain or Valley by
// the sign of its angle (foldSense; a fold of angle 0 folds nothing and is left out), with its angle in degrees beside
// it (Text); a notch at the ends of every sewing arc (a run of the two-point arcs the sew optimisation makes is notched
// at its two ends) and of every seam arc of the selected patch (Notch: across the allowance, or kNotchLength into the
// patch without one; a cross at a point inside the patch); and the label "NAME, patch I, cut 1" (Text) inside it.
// Returns false with "no patch to cut" for a design without patches, and "patch I: cannot offset its outline by A mm"
// when the offset fails (an outline that crosses itself), "patch I: cannot be cut at a unit of U mm:
// ..." when its size in mm is not finite; `pattern` is then left empty.
bool buildCutPattern(const Scene& scene, const CutSettings& settings, CutPattern& pattern);

// Whether every coordinate and size of the pattern is finite; otherwise prints "<path>: not written:
// the cut pattern has a coordinate that is not finite" and returns false. Writers call it first.
bool checkFinitePattern(const CutPattern& pattern, const std::string& path);

}  // namespace corvane
