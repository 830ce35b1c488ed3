#pragma once
// Anisotropic diffusion of the fold angles: each vertex spreads its angle along its own fold
// direction with a Gaussian kernel, pattern-aniso long and fold-width wide.

namespace corvane {

class SheetPatch;
struct SheetParams;

// Unnormalised two-dimensional Gaussian exp(-1/2 (((x1 - m1) / s1)^2 + ((x2 - m2) / s2)^2)). A
// sigma of at most 1e-6 makes its factor a spike: 1 where |x - m| < 1e-6, 0 elsewhere.
double gaussian2d(double x1, double m1, double s1, double x2, double m2, double s2);

// For every vertex i, the vertices inside i's three-sigma ellipse (axes foldDir[i] with sigma
// patternAnisoLength, and its normal with sigma foldWidth[i]; strictly inside, reached through
// vertices inside) list i after themselves in diffusionNeighbours; diffusionWeights holds the
// kernel of each listed vertex at the lister's offset, normalised to sum 1 per list. A vertex
// without a fold direction lists only itself and appears in no other list.
void buildDiffusionStencil(SheetPatch& patch);

// Free vertices start at angle 0; then params.diffuseIter passes replace every free vertex's
// angle (every vertex's with params.diffuseNotSmooth) by the weighted mean of its stencil, all
// read from the previous pass. Vertices without a stencil list keep their angle.
void diffuseFoldAngles(SheetPatch& patch, const SheetParams& params);

}  // namespace corvane
