#pragma once
// Projects: an index file of PATCH blocks plus, per patch, a sketch file (and a base-geometry
// file when the patch has a base grid) in the sub-folder "shape2d" beside it.

#include <string>

namespace corvane {

struct Scene;
class Workbench;

// Replaces the workbench's scene by the project at `path`; the project folder becomes the current
// directory. Returns false with a console message when the project or a file it names cannot be
// read; patches read before the failure stay in the scene.
bool loadProject(Workbench& workbench, const std::string& path);

// Writes the scene as a project at `path` (".xml" appended when the file name has no extension),
// creating "shape2d" when missing. The patch files take names that the project file on disk does
// not use for a file that exists: "shape2d\<name>_<i>.skt" and ".base", or the next generation
// "<name>_<i>.<g>.skt" (storedPatchFile). Once every file is written in full and on disk, the project
// file switches to them in one rename; only then are this project's files that the previous
// project file named and this one does not removed, with temporaries that killed saves left. So a
// save that fails or is interrupted at any moment leaves the previous project loading as it was, or
// the new one complete. A sketch or the project file with a number that is not finite fails the
// save ("<file>: not written: ..."); such a base grid is left out of the project like any grid that
// cannot be written.
bool saveProject(const Scene& scene, const std::string& path);

}  // namespace corvane
