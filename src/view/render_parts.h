#pragma once
// The pieces the view is drawn from, each a function of the data it shows: the sheets flat and
// folded, the fold sketches, the working data of the pattern half and the overlays. drawView
// (scene_render.h) calls them in order; tests call them one by one on a recording canvas.

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <array>
#include <vector>

#include "numerics/types.h"
#include "view/canvas.h"
#include "view/view_overlays.h"

namespace corvane {

class CSheetMesh;
class PointCloud;
class SheetPatch;
struct RenderOptions;
struct Scene;
struct SheetParams;
struct FoldStroke;

enum MeshModes : int { kFlatFill = 0, kSmoothFill = 1, kWireFrame = 2, kSolidLine = 3, kPoints = 4, kNoMesh = 5 };

// Whether a MeshMode fills the sheets' triangles, and whether it draws their outlines (when
// showMesh is on).
bool meshModeFills(int meshMode);
bool meshModeOutlines(int meshMode);

// Jet entry of a fold sketch's colour: its angle (radians) over [-c, c], c = maxBendAng degrees.
int foldSketchJetIndex(double angle, double maxBendAngDegrees);

// The normal of every face corner of the folded sheet (three per face, in the order of the face's
// halfedges, each corner at the halfedge's end) by the shading switches: face normals without
// SmoothShade; vertex normals with it; with UseSharpNor as well, the corner's sector normal at a
// vertex on one sharp fold (width factor below sharpNorThres), and at a vertex on several folds the
// mean of the face normals around it reachable without crossing a sharp fold edge or the border.
std::vector<Eigen::Vector3f> sheetCornerNormals(const CSheetMesh& sheet, const RenderOptions& options);

// Per face corner colour of the curvature (or, with showStretch, distortion) display, or an empty
// list when showGaussK is off: the jet entry of the vertex value over [0, maxmap] (the sheet's own
// maximum while maxmap is negative).
std::vector<Colour> sheetCornerColours(const CSheetMesh& sheet, const RenderOptions& options);

// The flat sheet in the pattern half (uv at z = 0): grey or textured triangles by MeshMode, the
// regionId vertex, then black outlines. `forTexture` draws it for the rendered pattern: light grey
// (white when textured), without the vertex mark and outlines.
void drawFlatSheet(Canvas& canvas, const CSheetMesh& sheet, const RenderOptions& options, bool forTexture);

// The folded sheet in the 3-D half, lit, textured or coloured by the render options, then its
// black outlines.
void drawSheet3d(Canvas& canvas, const CSheetMesh& sheet, const RenderOptions& options);

// The point cloud in the 3-D half: black points of size 3 (with showHalf only the half that
// showHalfXorY and showHalfPlus keep), a lit sphere of radius 0.02 in the jet colour of floor(63 s)
// per value s (every point), then, after an analysis, lines of half-length 0.1 axisLen radius along
// the direction of least curvature in cyan (showFoldDirs) and of greatest curvature in magenta
// (showFoldDir2) through the shown points. Nothing for an empty cloud.
void drawPointCloud(Canvas& canvas, const PointCloud& cloud, const RenderOptions& options);

// The end points of the sheet's border edges (edges with a face on one side), two per edge: flat
// (uv at z = 0) or at the folded points.
std::vector<Eigen::Vector3f> sheetBorderSegments(const CSheetMesh& sheet, bool folded);

// Border edges of a flat sheet as dark blue lines.
void drawSheetBorder(Canvas& canvas, const CSheetMesh& sheet);

// Every fold sketch of every patch: the bands of the wide ones in a light opaque tint of their jet
// colour, then every centre line in its jet colour (dashed for a valley), then darker and wider
// centre lines of the selected folds (of all with showCenterLine).
void drawFoldSketches(Canvas& canvas, const Scene& scene, const SheetParams& params, const RenderOptions& options);

// The band of a wide fold stroke in `tint`: the points within its width of its centre line, as
// a disc about every point and a rectangle along every segment (closing a closed stroke).
Batch foldBandBatch(const FoldStroke& stroke, const Colour& tint);

// Every meeting of the patch's folds whose closure error exceeds kClosureWarning, where the folds
// cannot reach their angles without stretching, marked in red over everything: a point of size 12
// and a ring (a line loop of 24 points) of radius 2 mesh reso about it. Nothing where every
// meeting closes.
void drawFoldMeetings(Canvas& canvas, const SheetPatch& patch);

// The working graph of the selected patch's triangulation input (showPSLG), the sewing state
// (SewingArc) and the sketch-edit preview.
void drawWorkingGraph(Canvas& canvas, const Scene& scene);
void drawSewingState(Canvas& canvas, const Scene& scene);
void drawSketchEdit(Canvas& canvas, const Scene& scene);

// Orthographic projection over (0 ... width, 0 ... height) with y downwards, as pixel positions of
// the view are given.
Eigen::Matrix4d pixelProjection(int width, int height);

// The overlays in pixel space over a width x height view (y downwards).
void drawOverlays(Canvas& canvas, const ViewOverlays& overlays, int width, int height);

// The lights of the 3-D half: a key, a fill and a rim light fixed to the eye over a low ambient
// term, so that a face turned to the viewer is mid-tone and folds read by their shading.
LightRig studioLights();
// The backdrop of the 3-D half at a height fraction of it (0 bottom, 1 top): `clearColour` at the
// top down to 80 % of it at the bottom.
Colour studioBackdropColour(const Colour& clearColour, float heightFraction);
// Fills `viewport` with that gradient, over nothing and under everything (no depth written); the
// caller sets its matrices again.
void drawStudioBackdrop(Canvas& canvas, const std::array<int, 4>& viewport, const Colour& clearColour);
// A soft shadow on the ground below the folded design's box `folded` (y up): an ellipse over its
// footprint, darkest in the middle, fading out at its rim. Nothing for an empty box.
void drawGroundShadow(Canvas& canvas, const Eigen::AlignedBox3d& folded);

// A design point of the pattern half at height z.
inline Eigen::Vector3f patternPoint(const Vec2& p, float z = 0) { return {float(p.x()), float(p.y()), z}; }

// Jet entry `index` (clamped to the map), its components scaled by `scale`, with `alpha`.
Colour jetColour(int index, float scale = 1, float alpha = 1);

// A sphere of 6 x 6 quads (as indexed triangles, with normals) of `radius` about `centre`,
// appended to `batch` in `colour`.
void appendSphere(Batch& batch, const Eigen::Vector3f& centre, float radius, const Colour& colour);

// Draws `batch` unless it is empty, so that what a picture holds reads from its passes.
inline void drawIfAny(Canvas& canvas, const Batch& batch) {
  if (!batch.positions.empty()) canvas.draw(batch);
}

// A batch drawn over everything (no depth test, no lighting) in one colour; `blend` mixes by alpha.
Batch overlayBatch(const char* pass, Primitive primitive, const Colour& colour, float lineWidth = 1,
                   bool blend = false);

// A band of half-width `halfWidth` along a polyline with a unit normal per point (point +-
// halfWidth normal, wrapping for closed lines) at z = 0, blended over everything in `colour`; an
// open band ends in half discs of 13 vertices at 15-degree steps. Every batch is tagged `pass`.
void drawBand(Canvas& canvas, const char* pass, const std::vector<Eigen::Vector2f>& points,
              const std::vector<Eigen::Vector2f>& normals, float halfWidth, bool closed, const Colour& colour);

}  // namespace corvane
