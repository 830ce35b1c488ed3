#pragma once
// Path rules of project files. Stored paths use one backslash as separator (files written
// elsewhere rely on it); the reader accepts backslash or slash.

#include <string>
#include <string_view>

namespace corvane {

// `path` with every backslash turned into the native separator.
std::string nativePath(std::string_view path);

// The folder of a project file: the text before its last separator of either kind; "." when the
// path has none, "/" when the only separator leads.
std::string projectFolder(std::string_view path);

// The project name: the file name without folder and extension (the extension starts at the
// last "." of the file name).
std::string projectName(std::string_view path);

// The file a project is saved to: `path`, with ".xml" appended when its file name has no ".".
std::string projectFileToWrite(std::string_view path);

// The extensions of a patch's sketch file and base-grid file.
inline constexpr const char* kSketchExtension = ".skt";
inline constexpr const char* kBaseGridExtension = ".base";

// "shape2d\<name>_<index><extension>" for generation 0, "shape2d\<name>_<index>.<generation><extension>"
// for a later one, as the project file stores it: the names a save of project <name> gives the
// files of patch <index> (a save picks a generation the project on disk does not use).
std::string storedPatchFile(const std::string& name, int index, const char* extension, int generation = 0);

// Whether `fileName` (without folder) is a name storedPatchFile gives a sketch or base-grid file
// of project `name`, in any generation. No other project's names match: "bag_1_0.skt" belongs to
// "bag_1", not to "bag".
bool isStoredPatchFile(const std::string& name, std::string_view fileName);

// The stored path an element of the project file holds: the first word of its content.
std::string storedPathIn(const std::string& content);

// `folder` joined with a stored relative path, in native form.
std::string joinStored(const std::string& folder, std::string_view stored);

}  // namespace corvane
