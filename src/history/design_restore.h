#pragma once
// Making a captured design the workbench's design again: its records are put back and every patch
// whose records differ from the open design's is rebuilt (sheet, base placement, fold field and
// folded shape), as loading a project builds it; patches that did not change keep their sheets.

#include "model/design_snapshot.h"

namespace corvane {

class Workbench;

// Replaces the workbench's design by `design`, parameters included (but for the pointer-tool
// switches pickParam and paramBrush, which stay as they are). A patch whose sheet cannot be built
// fails the whole restore with its message; the open design then stays as it was.
bool restoreDesign(Workbench& workbench, const DesignSnapshot& design);

}  // namespace corvane
