#pragma once
// The two commands that produce base grids.

#include <string>

namespace corvane {

class Workbench;

// "createBaseGrid": writes the sample cylinder grid (61 x 101 points) to `path`. Prints "Failed to
// save file to : <path>" and returns false when the file cannot be written.
bool createBaseGrid(const std::string& path);

// "loadRelaxGridize": loads the OBJ at `objPath` (its "vt" lines are the flat layout) into a new
// mesh, relaxes it toward that layout with the workbench's SheetParams, samples it on 31 x 51
// points over its uv box and writes them to objPath + ".base"; only then does the mesh become the
// workbench's auxMesh. Faces with a corner no "vt" line reached or of zero uv area are left out of
// the sampling (a note names their counts). Returns false, with a message naming the OBJ and the
// workbench's auxMesh as it was, when:
// - the OBJ cannot be read (the reader prints why: missing, not a regular file, line N);
// - it has no faces ("<obj> has no faces to grid");
// - it has no "vt" line ("<obj>: no texture coordinates") or one that is not finite ("<obj>: N of
//   M texture coordinates are not finite");
// - no face is left to grid ("<obj>: N of M faces have zero texture area", or "... have corners
//   without texture coordinates", or both joined by "; ");
// - a point is not finite after the relaxation ("<obj>: N of M vertices are not finite after the
//   relaxation");
// - a grid point would not read back ("<obj>: N of M grid points would not read back: a number is
//   not finite or beyond ±1e15"): samples beyond the faces extend them, and may reach further;
// - the ".base" file cannot be written (writeBaseGridFile's messages).
bool loadRelaxGridize(Workbench& workbench, const std::string& objPath);

}  // namespace corvane
