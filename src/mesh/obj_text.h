#pragma once
// The vertex, texture and face lines of a sheet mesh shared by the OBJ writers, numbers in the
// digits of the text they are appended to.

#include <string>

#include "numerics/number_text.h"

namespace corvane {

class CSheetMesh;

// Appends "v x y z\n" for every vertex (current points), in index order.
void appendVertexLines(const CSheetMesh& mesh, NumberText& out);
// Appends "vt u v\n" for every vertex (`uv`), in index order.
void appendUvLines(const CSheetMesh& mesh, NumberText& out);
// Appends one line per face: "f" and, for each corner in circulation order from the face's
// halfedge, its 1-based index plus `offset` as "g/g". `firstThreeCorners` writes
// "f a/a b/b c/c\n" (the mesh file); otherwise every corner is written followed by a blank
// ("f a/a b/b c/c \n", the scene export).
void appendFaceLines(const CSheetMesh& mesh, int offset, bool firstThreeCorners, NumberText& out);

}  // namespace corvane
