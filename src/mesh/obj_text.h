#pragma once
// Text pieces shared by the OBJ and base-grid writers: numbers in the default stream format (six significant
// digits, as "%g") and the vertex, texture and face lines of a sheet mesh.

#include <string>

namespace corvane {

class CSheetMesh;

// Writes `text` to `path` through a staged file, so a failed write leaves any existing file
// untouched; false (without a message) when the file cannot be written.
bool writeTextFile(const std::string& path, const std::string& text);
// Appends `value` formatted as "%g".
void appendNumber(std::string& out, double value);
// Appends "v x y z\n" for every vertex (current points), in index order.
void appendVertexLines(const CSheetMesh& mesh, std::string& out);
// Appends "vt u v\n" for every vertex (`uv`), in index order.
void appendUvLines(const CSheetMesh& mesh, std::string& out);
// Appends one line per face: "f" and, for each corner in circulation order from the face's
// halfedge, its 1-based index plus `offset` as "g/g". `firstThreeCorners` writes
// "f a/a b/b c/c\n" (the mesh file); otherwise every corner is written followed by a blank
// ("f a/a b/b c/c \n", the scene export).
void appendFaceLines(const CSheetMesh& mesh, int offset, bool firstThreeCorners, std::string& out);

}  // namespace corvane
