// Saving a project so that an interruption at any moment leaves on disk either the previous save
// or the new one: the patch files are written under names the project on disk does not use, the
// project file switches to them in one rename, and only then go the files it no longer names.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/project_file.h"
#include "files/project_paths.h"
#include "files/sketch_file.h"
#include "mesh/base_grid_file.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "numerics/number_text.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

bool failedToSave(const std::string& path) {
  console().errf("Failed to save file to : %s\n", path.c_str());
  return false;
}

// A stored path resolved against the project folder, in one spelling for comparisons.
fs::path resolved(const std::string& folder, std::string_view stored) {
  return fs::path(joinStored(folder, stored)).lexically_normal();
}

// The sketch and base-grid files the project file at `path` names and that exist; empty when there
// is no project file. Read as the loader reads them: the first word of each such element.
std::set<fs::path> filesInUse(const std::string& path, const std::string& folder) {
  std::ifstream in(nativePath(path), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<fs::path> files;
  for (const std::string tag : {"sketchfile", "basegeo"}) {
    const std::string open = "<" + tag + ">";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const size_t start = at + open.size();
      const fs::path file = resolved(folder, storedPathIn(text.substr(start, text.find('<', start) - start)));
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) files.insert(file);
    }
  }
  return files;
}

// Project files larger than this are no projects of ours: their names are not looked at.
constexpr std::uintmax_t kLargestProjectFile = std::uintmax_t(1) << 20;

// The files that the other project files in `folder` name. A copy of a project (a backup beside
// it) names the same patch files, which a save of the original must neither reuse nor delete.
std::set<fs::path> filesNamedByOtherProjects(const std::string& projectFile, const std::string& folder) {
  std::set<fs::path> files;
  const fs::path own = fs::path(projectFile).filename();
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code entryError;
    if (path.filename() == own || path.extension() != ".xml" || !it->is_regular_file(entryError) ||
        it->file_size(entryError) > kLargestProjectFile || entryError)
      continue;
    files.merge(filesInUse(path.string(), folder));
  }
  return files;
}

// The first name of a patch file, in generation order, that is not in use.
std::string freeName(const std::string& name, int index, const char* extension, const std::string& folder,
                     const std::set<fs::path>& inUse) {
  for (int generation = 0;; ++generation) {
    std::string stored = storedPatchFile(name, index, extension, generation);
    if (!inUse.count(resolved(folder, stored))) return stored;
  }
}

// Writes `text` to a staged file for `path` and finishes it; null when that fails.
std::unique_ptr<StagedFile> stageText(const NumberText& text, const std::string& path) {
  auto file = std::make_unique<StagedFile>(path);
  if (!file->isOpen()) return nullptr;
  file->stream().write(text.str().data(), static_cast<std::streamsize>(text.str().size()));
  return file->finish() ? std::move(file) : nullptr;
}

// Stages the sketch of patch `patch` at `path`; prints "save sketches <path> failed" after the
// reason when it cannot be written.
std::unique_ptr<StagedFile> stageSketch(const Scene& scene, int patch, const std::string& path) {
  NumberText text(NumberDigits::Exact);
  writeSketch(text, patch, scene);
  std::unique_ptr<StagedFile> file;
  if (checkFiniteText(text, path)) {
    file = stageText(text, path);
    if (!file) failedToSave(path);
  }
  if (!file) console().errf("save sketches %s failed\n", path.c_str());
  return file;
}

// Stages the base grid of `mesh` at `path` when it has one with rows; prints "save baseGeo <path>
// failed" when that grid cannot be written. Returns the staged file, or null.
std::unique_ptr<StagedFile> stageBaseGrid(const CSheetMesh* mesh, const std::string& path) {
  if (!mesh || !mesh->baseGrid || mesh->baseGrid->empty()) return nullptr;
  NumberText text(NumberDigits::Exact);
  if (formatBaseGrid(*mesh->baseGrid, text) && checkFiniteText(text, path)) {
    if (auto file = stageText(text, path)) return file;
    failedToSave(path);
  }
  console().errf("save baseGeo %s failed\n", path.c_str());
  return nullptr;
}

// One save: the project file's text and the patch files staged for it.
class ProjectSave {
 public:
  ProjectSave(const Scene& scene, const std::string& path)
      : scene_(scene),
        projectFile_(projectFileToWrite(path)),
        folder_(projectFolder(projectFile_)),
        name_(projectName(projectFile_)),
        text_(NumberDigits::Exact) {}

  bool run() {
    std::error_code ec;
    fs::create_directories(fs::path(folder_) / "shape2d", ec);
    StagedFile project(projectFile_);
    if (!project.isOpen()) return failedToSave(projectFile_);
    inUse_ = filesInUse(projectFile_, folder_);
    namedByOthers_ = filesNamedByOtherProjects(projectFile_, folder_);
    taken_ = inUse_;
    taken_.insert(namedByOthers_.begin(), namedByOthers_.end());
    if (!stagePatches() || !stageProject(project)) return false;
    if (!switchToNewFiles(project)) {
      removeNewFiles();
      return false;
    }
    removeReplacedFiles();
    removeAbandonedTemporaries();
    return true;
  }

 private:
  bool stagePatches() {
    text_ << "<?xml version=1 ?>\n";
    for (int i = 0; i < scene_.patchCount(); ++i) {
      const std::string sketchName = freeName(name_, i, kSketchExtension, folder_, taken_);
      auto sketch = stageSketch(scene_, i, joinStored(folder_, sketchName));
      if (!sketch) return false;
      staged_.push_back(std::move(sketch));

      const CSheetMesh* mesh = i < static_cast<int>(scene_.meshes.size()) ? scene_.meshes[i].get() : nullptr;
      const std::string baseName = freeName(name_, i, kBaseGridExtension, folder_, taken_);
      auto base = stageBaseGrid(mesh, joinStored(folder_, baseName));
      text_ << "<PATCH>\n";
      text_ << "<sketchfile>" << sketchName << "</sketchfile>\n";
      text_ << "<reso>" << (mesh ? mesh->reso : scene_.reso) << "</reso>\n";
      if (base) text_ << "<basegeo>" << baseName << "</basegeo>\n";
      text_ << "</PATCH>\n";
      if (base) staged_.push_back(std::move(base));
    }
    return true;
  }

  bool stageProject(StagedFile& project) {
    if (!checkFiniteText(text_, projectFile_)) return false;
    project.stream().write(text_.str().data(), static_cast<std::streamsize>(text_.str().size()));
    return project.finish() || failedToSave(projectFile_);
  }

  // The patch files take their names, which the project on disk does not use; all of it reaches
  // the disk before the project file names them in one rename.
  bool switchToNewFiles(StagedFile& project) {
    for (auto& file : staged_)
      if (!file->commit()) return failedToSave(file->target().string());
    if (!syncFileSystem(folder_) || !project.commit()) return failedToSave(projectFile_);
    syncFolder(folder_);  // a failure leaves the switch made, only perhaps not yet durable
    return true;
  }

  // After a failed switch: the files committed so far are named by no project.
  void removeNewFiles() {
    std::error_code ec;
    for (auto& file : staged_)
      if (file->committed()) fs::remove(file->target(), ec);
  }

  // The files the previous project named that this one does not; only this project's own names,
  // never a file of another project that the previous project file happened to name, nor one that
  // another project file in the folder (a copy of this one) still names.
  void removeReplacedFiles() {
    std::set<fs::path> kept;
    for (const auto& file : staged_) kept.insert(file->target().lexically_normal());
    const fs::path patchFolder = resolved(folder_, "shape2d");
    std::error_code ec;
    for (const fs::path& file : inUse_)
      if (!kept.count(file) && !namedByOthers_.count(file) && file.parent_path() == patchFolder &&
          isStoredPatchFile(name_, file.filename().string()))
        fs::remove(file, ec);
  }

  // Temporaries of this project's files left by saves that were killed.
  void removeAbandonedTemporaries() {
    const std::string projectFileName = fs::path(projectFile_).filename().string();
    removeAbandonedTemporaries(fs::path(folder_), [&](const std::string& target) { return target == projectFileName; });
    removeAbandonedTemporaries(fs::path(folder_) / "shape2d",
                               [&](const std::string& target) { return isStoredPatchFile(name_, target); });
  }

  template <class Owned>
  static void removeAbandonedTemporaries(const fs::path& folder, const Owned& owned) {
    std::error_code ec;
    std::vector<fs::path> abandoned;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      fs::path target;
      if (isAbandonedTemporary(it->path(), target) && owned(target.filename().string()))
        abandoned.push_back(it->path());
    }
    for (const fs::path& file : abandoned) fs::remove(file, ec);
  }

  const Scene& scene_;
  const std::string projectFile_, folder_, name_;
  NumberText text_;
  std::set<fs::path> inUse_;                         // existing files the project on disk names
  std::set<fs::path> namedByOthers_;                 // existing files other project files in the folder name
  std::set<fs::path> taken_;                         // names a new patch file may not take: both of the above
  std::vector<std::unique_ptr<StagedFile>> staged_;  // sketch and base-grid files
};

}  // namespace

bool saveProject(const Scene& scene, const std::string& path) { return ProjectSave(scene, path).run(); }

}  // namespace corvane
