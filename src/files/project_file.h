#pragma once
// Projects: an index file of PATCH blocks plus, per patch, a sketch file (and a base-geometry
// file when the patch has a base grid) in the sub-folder "shape2d" beside it.

#include <string>

#include "params/sheet_params.h"

namespace corvane {

struct DesignSnapshot;
struct Scene;
class Workbench;

// Replaces the workbench's scene by the project at `path`. The files the project names are taken
// from the project's folder; the working folder stays as it is. Returns false with a console
// message when the project or a file it names cannot be read, or the project file was cut short
// ("PATH: ends inside a PATCH block"); the scene then stays as it was. A loaded project sets the
// workbench's "unit" (the default where the project names none).
bool loadProject(Workbench& workbench, const std::string& path);

// Writes the design as a project at `path` (".xml" appended when the file name has no extension),
// creating "shape2d" when missing (a "shape2d" that is a link is refused). Saves into one folder
// take turns (a lock on "shape2d"; a save that waits too long fails). The patch files take names
// at which nothing exists and which no project file in the folder names, whatever it is called:
// "shape2d\<name>_<i>.skt" and ".base", or the next generation "<name>_<i>.<g>.skt"
// (storedPatchFile); stored names are written so that any name reads back whole (storedPathText).
// Once every file is written in full and on disk, the project file switches to them in one rename;
// only then are this project's files that the previous project file named and this one does not
// removed, with temporaries that killed saves left. So a save that fails or is interrupted at any moment leaves the
// previous project loading as it was, or the new one complete. Any file that cannot be written (a sketch, a base grid,
// the project file, a number the readers would refuse) fails the whole save. A path without a usable name and a target
// that is not a regular file are refused before anything is written.
// It reads nothing but `design` and changes nothing but the files and the console, so it may run on
// a worker thread while the design goes on changing.
bool saveDesign(const DesignSnapshot& design, const std::string& path);

// saveDesign of the scene's design (captureDesign) with `params` (of which the project keeps the
// design "unit", written as "<unit>MM</unit>" after the declaration where it is not the default 10;
// a project without one loads with the default).
bool saveProject(const Scene& scene, const std::string& path, const SheetParams& params = SheetParams{});

}  // namespace corvane
