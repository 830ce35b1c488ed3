#pragma once
// The selection checks every sketch operation starts with. Indices that do not fit the selected
// patch's lists (left over from another patch or project) are dropped here, never used.

namespace corvane {

struct Scene;

// True when the selected patch is a patch with a mesh and a sheet patch.
bool hasSelectedPatch(const Scene& scene);

// hasSelectedPatch; prints "no patch selected\n" when it fails.
bool requireSelectedPatch(const Scene& scene);

// Drops from selectedFolds every id that names no fold stroke of the selected patch, and repeats,
// keeping the order of the rest; everything without a selected patch.
void dropStaleFoldSelection(Scene& scene);

// requireSelectedPatch, then dropStaleFoldSelection; prints "no sketch selected\n" when no fold is
// left selected.
bool requireSelectedFolds(Scene& scene);

// Sets the start and end snap pairs to "none".
void resetSnapPairs(Scene& scene);

// The sheet patch's copy of the fold selection takes the scene's (fold ids of the selected patch).
void copyFoldSelectionToSheet(Scene& scene);

}  // namespace corvane
