#pragma once
// What the fold-sketch and sketch-edit operations need of the view, as plain callbacks so that the
// operations run without a window: the flat-pattern half's coordinate conversions and the display
// updates the operations trigger. Every member may be left empty (headless use): an empty
// conversion is the identity, an empty hook does nothing.

#include <functional>

#include "numerics/types.h"

namespace corvane {

struct RenderOptions;

// Converts a window position to design coordinates (the view's unprojection).
using WindowToDesign = std::function<Vec2(const Vec2& window)>;

// A design point (z = 0) to window pixels with the flat-pattern camera, y measured from the top.
using DesignToWindow = std::function<Vec2(const Vec2& design)>;

struct SketchView {
  WindowToDesign toDesign{};  // the view's unprojection of a pointer position
  DesignToWindow toWindow{};
  RenderOptions* renderOptions = nullptr;  // not owning; showFoldHint and showStroke3d are read here
  // Redraws the view at once (a stroke is unprojected against the freshly drawn picture).
  std::function<void()> redraw{};
  // Re-renders the flat-pattern texture; called only while showStroke3d is on.
  std::function<void()> renderPatternTexture{};
  // Shows the two fold sliders with an angle (radians) and a width factor, or hides them.
  std::function<void(bool show, double angle, double width)> showFoldSliders{};

  Vec2 design(const Vec2& window) const { return toDesign ? toDesign(window) : window; }
  Vec2 window(const Vec2& design) const { return toWindow ? toWindow(design) : design; }
};

// What snapQuery and pickSketchPoint report: whether something lies under the pointer, and the
// window position to mark (the pointer position itself when nothing was found).
struct SketchHit {
  bool found = false;
  Vec2 window = Vec2::Zero();
};

// Re-renders the pattern texture when showStroke3d is on.
void renderTextureIfShown(const SketchView& view);

// Redraws the view once with the fold hints hidden, then restores them.
void redrawWithoutFoldHint(const SketchView& view);

}  // namespace corvane
