#pragma once
// How far the folded sheet stretches its faces away from their rest shape.

namespace corvane {

class SheetPatch;

// Per face, with F the linear map from the rest (uv) edges to the current edges in the face's
// plane and s1, s2 its singular values: (s1 - 1)^2 + (s2 - 1)^2 into faceDistortion (0 for a
// face without rest area). Each vertex's vertexScalar becomes the mean over its faces and the
// mesh's vertexScalarMax their largest value (-1e20 without vertices). Prints
// "average distort = <mean>" and returns the face-area-weighted mean (0 without area or mesh).
double averageDistortion(SheetPatch& patch);

}  // namespace corvane
