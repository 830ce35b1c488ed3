#pragma once
// Shape matching: every halfedge stencil is a rigid cluster pulling its vertices towards its
// best-fitting placement of the folded target shape; the vertices move with velocity, damping and
// gravity along -y.

namespace corvane {

class SheetPatch;
struct SheetParams;

// Averages the goal sums (a vertex in no stencil gets the goal 0), gives every sew group the mean
// of its members' goals, and moves simPositions one time step.
void integrateStep(SheetPatch& patch, const SheetParams& params);

// One iteration: goal sums cleared, every stencil matched in halfedge order, one integration step.
void shapeMatchingIteration(SheetPatch& patch, const SheetParams& params);

// The "stepShpMatch" work on one patch: "shape matching...", fold transforms rebuilt, params.iter
// iterations from the current points, written back at rest, then normals, distortion and
// curvature as after a deformation. Does nothing without a mesh.
void stepShapeMatching(SheetPatch& patch, const SheetParams& params);

// The post simulation of a deformation step: "Post processing...", params.iter iterations with the
// current targets from the base surface (directPhysics) or from the solved points, written back at
// rest.
void postSimulation(SheetPatch& patch, const SheetParams& params);

}  // namespace corvane
