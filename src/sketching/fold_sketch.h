#pragma once
// Adding and deleting the fold strokes of the selected patch.

#include "model/sketch_view.h"
#include "numerics/types.h"

namespace corvane {

struct Scene;
struct SheetParams;

// Adds a fold stroke drawn in the view to the selected patch: its window points (at least two)
// become design points, its ends snap into the working graph (snapFoldIntoGraph), the sheet is
// rebuilt from the graph, the new fold alone is selected, takes params.currentFoldAngle (radians)
// and params.currentFoldWidth, and the patch is refolded. Returns true when the fold was added.
// An open stroke that leaves the patch is cut at the outline: each part inside (less parts under
// half the mesh resolution) becomes a fold whose cut ends snap onto the outline, and all are
// selected.
// Prints "no patch selected\n" without a selected patch. A stroke of fewer than two points adds
// nothing; when the sheet cannot be rebuilt the stroke is removed again and the old sheet stays.
// Refused with a message: an angle outside [-pi, pi], a width outside [0, 1], a stroke that does
// not reach the patch (no point inside it, no segment meeting its outline).
bool addFoldStroke(const Polyline& windowStroke, Scene& scene, bool closed, const SheetParams& params,
                   const SketchView& view);

// Deletes the selected folds of the selected patch (later ids renumber, their fold edges follow),
// rebuilds the sheet from the working graph, empties the selection and refolds the patch. The
// graph keeps the nodes made for the deleted strokes until the next full graph build. Prints "no
// patch selected\n" or "no sketch selected\n" and changes nothing when there is nothing to delete.
// Returns false then, and when the sheet could not be rebuilt.
bool deleteSelectedFolds(const SheetParams& params, Scene& scene, const SketchView& view);

// Removes every fold and sewing arc of the selected patch without re-triangulating it: the mesh
// forgets its fold and sew marks and returns to its base shape, the sheet patch is set up again
// (with no fold angles left), the seams of the sewing state and the fold selection are emptied and
// the outline graph is rebuilt. The caller refolds every patch afterwards. Prints "no patch
// selected\n" and returns false without a selected patch.
bool clearInput(Scene& scene);

}  // namespace corvane
