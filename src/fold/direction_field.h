#pragma once
// A smooth fold-direction field over the whole sheet, grown from the fold tangents.

namespace corvane {

class SheetPatch;
struct SheetParams;

// dirAngleField of every fold and crossing vertex = its tangent's angle in [0, 2 pi); every other
// vertex reachable from them takes the angle of the vertex it is first reached from (breadth first,
// one-ring order). Lists the fold and crossing vertices in foldVertices; unreachable vertices keep
// their angle.
void propagateDirections(SheetPatch& patch);

// Minimises the edge energy -1/2 sum w cos(2 (theta_a - theta_b)) over dirAngleField with
// patch.fieldMinimizer (at most params.innerIter + 1 iterations), holding the vertices of
// foldVertices; w = 1 (params.UniformField) or 100 on edges touching a fold or crossing vertex.
// Then every angle is moved into [pi, 3 pi) and foldDir = (cos, sin) of it. A mesh without
// vertices makes the minimiser report bad input.
void smoothDirectionField(SheetPatch& patch, const SheetParams& params);

// The energy above at angles x (one per vertex); adds its gradient into g, zero at foldVertices.
double directionFieldEnergy(const SheetPatch& patch, bool uniform, const double* x, double* g);

}  // namespace corvane
