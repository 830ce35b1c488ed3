#pragma once
// What the rest of the system sees of the view: a window split at half its width, the flat
// patterns through camera 0 on the left and the 3-D result through camera 1 on the right, with
// picking, lifting pointer positions into the design and redraw requests. The window itself
// (toolkit, OpenGL context, pointer) belongs to the implementation; everything here is plain maths
// over the two cameras, so the desktop view and the headless view answer alike.

#include <Eigen/Core>
#include <array>
#include <cassert>
#include <string>

#include "numerics/types.h"
#include "view/view_camera.h"
#include "view/view_overlays.h"

namespace corvane {

class CSheetMesh;
class Workbench;

class DesignView {
 public:
  // `workbench` (not owned, may be null) holds the design that picking works on. The cameras are
  // set up as a new view sets them up; the size is 0 x 0 until the first resize.
  explicit DesignView(const Workbench* workbench);
  virtual ~DesignView() = default;
  DesignView(const DesignView&) = delete;
  DesignView& operator=(const DesignView&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Takes the new client size and hands it to both cameras (pan divisor, trackball sphere).
  void resize(int width, int height);

  // Camera 0 shows the flat patterns (left half), camera 1 the 3-D result (right half); `index`
  // must be 0 or 1.
  ViewCamera& camera(int index) {
    assert(index == 0 || index == 1);
    return cameras_[index];
  }
  const ViewCamera& camera(int index) const {
    assert(index == 0 || index == 1);
    return cameras_[index];
  }
  // The camera whose half holds pixel column x: 0 for x < width / 2 (integer halving), else 1.
  int cameraIndexAt(int x) const { return x < width_ / 2 ? 0 : 1; }
  bool inPatternHalf(int x) const { return cameraIndexAt(x) == 0; }
  ViewCamera& cameraAt(int x) { return camera(cameraIndexAt(x)); }
  const SceneBox& sceneBox() const { return sceneBox_; }
  // Brings camera `index`'s viewport and matrices up to date for the current size, as drawing its
  // half does, and returns it.
  ViewCamera& applyCamera(int index);

  // The face of `sheet` under pointer (x, y), or -1: in the pattern half among its flat triangles
  // through camera 0, in the right half among its folded triangles through camera 1.
  int PickFace(const CSheetMesh& sheet, int x, int y);
  // The vertex of the selected patch's flat sheet nearest the pointer within the face under it,
  // or -1 (pointer in the right half, no selected patch, no face hit). Once a face test has run,
  // prints "picked v=<v> f=<f>".
  int PickVertex(int x, int y);
  // The model point under pointer (x, y) through the camera under it: in the pattern half the
  // point of the plane z = 0 there, in the right half the point at the depth that sceneDepthAt
  // reads. False, `point` untouched, when the view is empty or the camera degenerate.
  bool Unproject(int x, int y, Vec3& point);
  // The point under pointer (x, y) in the eye coordinates of the camera under it, the point that
  // pans and wheel zooms hold under the pointer: in the pattern half on the plane z = 0, in the
  // right half the surface point the depth buffer holds there, or, over the background, the point
  // at the depth of the scene box centre (about which the design turns). False when the view is
  // empty or the camera degenerate.
  bool pointerAnchor(int x, int y, Vec3& eyePoint);
  // Pixels that a pattern-space length w spans in the left half.
  double ProjectedLength(double w);

  // The point of the plane z = 0 of the pattern half under view pixel (x, y) (origin top-left;
  // fractions allowed), and the view pixel a design point of that plane shows at. A view without
  // a size gives the input back.
  Vec2 patternPoint(const Vec2& window);
  Vec2 patternPixel(const Vec2& design);

  // What the interaction modes draw over the picture: stroke, rectangle, snap mark, fold cursor.
  ViewOverlays& overlays() { return overlays_; }
  const ViewOverlays& overlays() const { return overlays_; }

  // Asks for a repaint (the view is invalidated, not drawn at once).
  virtual void redraw() = 0;
  // The pointer's current position in view pixels, origin top-left.
  virtual Eigen::Vector2i pointerPosition() const = 0;
  // The system pointer is hidden while the fold cursor stands in for it.
  virtual void setPointerVisible(bool visible) { (void)visible; }
  // A drag keeps receiving the pointer while it leaves the view.
  virtual void capturePointer() {}
  virtual void releasePointer() {}
  // Tells the user which mode is active and what its keys do (a status line).
  virtual void showModeHint(const std::string& hint) { (void)hint; }
  // Draws the flat pattern into the texture the 3-D sheets show while showStroke3d is on.
  virtual void renderPatternTexture() {}

 protected:
  // The depth-buffer value at window pixel (x, windowY) (origin bottom-left) of the right half;
  // a view that reads no depth buffer answers 1, as a cleared one does.
  virtual double sceneDepthAt(int x, int windowY);

 private:
  const Workbench* workbench_;
  int width_ = 0, height_ = 0;
  std::array<ViewCamera, 2> cameras_;
  SceneBox sceneBox_;
  ViewOverlays overlays_;
};

}  // namespace corvane
