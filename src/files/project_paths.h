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

// The stored path an element of the project file holds: its content without the blanks around it,
// with the character references of storedPathText ("&amp;", "&lt;", "&#9;", ...) read back. Older
// files wrote names raw; they read the same unless a name held such a reference.
std::string storedPathIn(const std::string& content);

// The text that stores `stored` in an element so that storedPathIn reads it back whole: "&", "<",
// ">" and control characters become character references; blanks and other bytes stay.
std::string storedPathText(std::string_view stored);

// Where the project file's declaration "<?xml version...?>", after blanks, ends in `head` (the
// position after its ">"); npos when `head` does not start with one.
size_t declarationEnd(std::string_view head);

// Whether the text at the start of a file, `head` (a few hundred bytes suffice), is a project
// file's: the declaration, then a PATCH block or nothing but blanks.
bool looksLikeProject(std::string_view head);

// Why no project can be saved at `path`, or "" when one can: a path without a file name ("",
// ".", "dir/"), a name without characters before its extension (".xml"), or a name so long that
// the project's own files would pass the file system's name limit.
std::string projectPathProblem(std::string_view path);

// `folder` joined with a stored relative path, in native form.
std::string joinStored(const std::string& folder, std::string_view stored);

}  // namespace corvane
