#pragma once
// A solved vertex frame made a rotation again: the least-squares frames of a fold solve are near
// rotations, shrunk and sheared where the relative rotations disagree.

namespace corvane {

struct VertexFrame;

// Normalises n, and puts t1 and t2 in the plane normal to it at right angles, symmetric about the
// bisector of their projections: a frame that is already orthonormal stays as it is. With
// `rightHanded` (a frame that turns a right-handed base frame) the result is right-handed, and where
// the two tangents nearly coincide or oppose it turns continuously with the input. Zero vectors stay zero.
void orthonormaliseFrame(VertexFrame& frame, bool rightHanded);

}  // namespace corvane
