#pragma once
// Design steps of corvane-cli: what a designer does with the pointer, written down in design
// coordinates and vertex indices so that a bag can be built from a script.
//   --patch=X,Y X,Y X,Y ...                 new patch whose outline runs through the points
//   --fold=ANGLE WIDTH [closed] X,Y X,Y ...  fold stroke on the selected patch; ANGLE in degrees,
//                                           WIDTH the fold-width factor (0..1); an end on the
//                                           outline or on a fold end snaps to it
//   --select-patch=N                        select patch N
//   --select-folds=X,Y X,Y                  select the folds inside the rectangle with these corners
//   --hole=X,Y X,Y X,Y ...                  a hole in the selected patch, re-meshed with it
//   --seam=START,END,FORWARD START,END,FORWARD  mark two border arcs (vertex indices; FORWARD 1 or 0)
//   --seam=@X,Y:X,Y:FORWARD @X,Y:X,Y:FORWARD    the same with the arcs' ends given by position
//   --sew=V V [V ...]                       sew the vertices together along a sewing arc (SewMode);
//                                           a vertex may be given by position as @X,Y
// A position names the border vertex of the selected patch nearest to it, within mesh reso.
//   --fold-angle=DEG[,DEG...]               drag the angle slider of the selected folds through
//                                           these angles (degrees); the last is the release
//   --fold-width=W[,W...]                   the same with the width slider (fold-width factors)
//   --edit-sketch=X,Y:X2,Y2                 drag the outline or fold point or segment at (X,Y) to
//                                           (X2,Y2) and rebuild the patch, as the edit mode does
//   --pick-fold=X,Y                         the fold at (X,Y) lends its angle and width to new folds
//   --brush-folds=X,Y [X,Y ...]             the folds at these points take the current angle and width
//   --move-layer=K,UP|DOWN                  move layer K of the thick fold up or down the stack
//   --seed-streamline=X,Y [X,Y ...]         the vertices nearest these points seed the next streamlines

#include <string>
#include <vector>

#include "numerics/types.h"

namespace corvane {

class Workbench;

// A vertex of the selected patch, by index or by a design point near it on the border.
struct VertexRef {
  int index = -1;
  bool byPosition = false;
  Vec2 at = Vec2::Zero();
};

struct CliDesignStep {
  enum class Kind {
    Patch,
    Hole,
    Fold,
    SelectPatch,
    SelectFolds,
    Seam,
    Sew,
    FoldAngle,
    FoldWidth,
    EditSketch,
    PickFold,
    BrushFolds,
    MoveLayer,
    SeedStreamline
  };
  Kind kind = Kind::Patch;
  Polyline points;
  double angleDegrees = 0;
  double width = 0;
  bool closed = false;
  std::vector<int> numbers;         // patch index; the two FORWARD flags of a seam; the layer to move
  std::vector<VertexRef> vertices;  // seam (startA, endA, startB, endB); sewn vertices
  std::vector<double> values;       // slider positions of a fold-angle or fold-width drag
  bool up = false;                  // the direction of a layer move
};

// The design steps' names, without "--".
const std::vector<std::string>& designStepNames();

// True when `name` (without "--") names a design step.
bool isDesignStep(const std::string& name);

// Parses the value of design step `name`; on failure returns false and says why.
bool parseDesignStep(const std::string& name, const std::string& value, CliDesignStep& step, std::string& why);

// Carries the step out on the workbench's scene; false when it reported a failure.
bool runDesignStep(Workbench& workbench, const CliDesignStep& step);

// The lines of --help describing the design steps.
const char* designStepsHelp();

}  // namespace corvane
