#pragma once
// The two commands that produce base grids.

#include <string>

namespace corvane {

class Workbench;

// "createBaseGrid": writes the sample cylinder grid (61 x 101 points) to `path`. Prints "Failed to
// save file to : <path>" and returns false when the file cannot be written.
bool createBaseGrid(const std::string& path);

// "loadRelaxGridize": loads the OBJ at `objPath` (its "vt" lines are the flat layout) into a new
// auxMesh of the workbench, relaxes it toward that layout with the workbench's SheetParams, samples
// it on 31 x 51 points over its uv box and writes them to objPath + ".base". Returns false when the
// OBJ cannot be read (auxMesh is then dropped; the reader prints why), when it has no faces, or
// when the ".base" file cannot be written ("Failed to save file to : <path>").
bool loadRelaxGridize(Workbench& workbench, const std::string& objPath);

}  // namespace corvane
