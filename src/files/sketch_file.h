#pragma once
// The sketch file (".skt") of one patch: outline loops, fold strokes and sewing arcs as plain
// numbers. Fold angles are degrees in the file and radians in memory.

#include <string>

#include "model/fold_stroke.h"
#include "numerics/number_text.h"

namespace corvane {

struct PatchRecord;
struct Scene;

enum class SketchReadStatus { Ok, CannotOpen, Malformed };

// Reads the file at `path` (already resolved) into a new patch appended to the scene's outline,
// fold and arc lists; fold strokes are resampled to the scene's `reso`. A file that cannot be
// opened fails quietly (the caller reports it); a malformed one fails with a message naming the
// file. On failure the scene is unchanged.
SketchReadStatus readSketch(Scene& scene, const std::string& path);
bool readSketchFile(Scene& scene, const std::string& path);

// Appends the sketch of `patch` (its outline, folds and sewing arcs) to `out`, which remembers
// numbers that are not finite.
void writeSketch(NumberText& out, const PatchRecord& patch);
// Writes the sketch of `patch` to `path` (replacing it only when every write succeeded); prints
// "<path>: not written: ..." when a number is not finite and "Failed to save file to : <path>" when
// it cannot be written, and returns false.
bool writeSketchFile(const PatchRecord& patch, const std::string& path);

}  // namespace corvane
