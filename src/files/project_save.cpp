// Saving a project so that an interruption at any moment leaves on disk either the previous save
// or the new one: the patch files are written under names the project on disk does not use, the
// project file switches to them in one rename, and only then go the files it no longer names.

#include <chrono>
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
#include "model/design_snapshot.h"
#include "numerics/console.h"
#include "numerics/folder_lock.h"
#include "numerics/number_text.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

// How long a save waits for another save in the same folder to finish.
constexpr std::chrono::milliseconds kLockPatience{3000};

// Project files larger than this are no projects of ours: a save reads no more of a file.
constexpr std::uintmax_t kLargestProjectFile = std::uintmax_t(1) << 20;

bool refuse(const std::string& message) {
  console().errf("%s\n", message.c_str());
  return false;
}

bool failedToSave(const StagedFile& file) {
  return refuse(file.failure().empty() ? saveFailureMessage(file.target().string()) : file.failure());
}

// A stored path resolved against the project folder, in one spelling for comparisons.
fs::path resolved(const std::string& folder, std::string_view stored) {
  return fs::path(joinStored(folder, stored)).lexically_normal();
}

// The first `length` bytes of `path` (fewer when it is shorter).
std::string readHead(const fs::path& path, size_t length) {
  std::ifstream in(path, std::ios::binary);
  std::string head(length, '\0');
  in.read(head.data(), static_cast<std::streamsize>(length));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// Whether `path` is a regular file (or a link to one) small enough to be a project of ours.
bool mayBeProject(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || ec) return false;
  const std::uintmax_t size = fs::file_size(path, ec);
  return !ec && size <= kLargestProjectFile;
}

// The sketch and base-grid files the project file at `path` names and that exist; empty when it is
// no project file. Read as the loader reads them.
std::set<fs::path> filesInUse(const fs::path& path, const std::string& folder) {
  std::set<fs::path> files;
  if (!mayBeProject(path) || !looksLikeProject(readHead(path, 256))) return files;
  const std::string text = readHead(path, kLargestProjectFile);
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

// What the other files in a project's folder name, read in one pass over it.
struct NamedInFolder {
  // By the other project files, whatever they are called: a copy of a project ("tote.xml.bak",
  // "tote.XML", "tote.xml~") names the same patch files, which a save of the original must neither
  // reuse nor delete.
  std::set<fs::path> byOtherProjects;
  // By saves of this project killed before they finished: a killed save leaves its finished project
  // file as a temporary, and may have given the patch files it names their names already. They are
  // this project's own files, which no project names.
  std::set<fs::path> byKilledSaves;
};

NamedInFolder namedInFolder(const fs::path& projectFile, const std::string& folder) {
  NamedInFolder named;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    fs::path target;
    std::error_code entryError;
    if (isAbandonedTemporary(path, target)) {
      if (target.filename() == projectFile.filename()) named.byKilledSaves.merge(filesInUse(path, folder));
    } else if (!fs::equivalent(path, projectFile, entryError)) {
      named.byOtherProjects.merge(filesInUse(path, folder));
    }
  }
  return named;
}

// Whether anything, a dangling link included, is at `path`.
bool occupied(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) || (ec && ec != std::errc::no_such_file_or_directory);
}

// The first name of a patch file, in generation order, that is not in use and at which nothing
// exists but a file of this project's killed saves: a save never overwrites a file it did not
// write.
std::string freeName(const std::string& name, int index, const char* extension, const std::string& folder,
                     const std::set<fs::path>& inUse, const std::set<fs::path>& reusable) {
  for (int generation = 0;; ++generation) {
    std::string stored = storedPatchFile(name, index, extension, generation);
    const fs::path file = resolved(folder, stored);
    if (!inUse.count(file) && (!occupied(file) || reusable.count(file))) return stored;
  }
}

// Writes `text` to a staged file for `path` and finishes it; null, with the reason printed, when
// that fails.
std::unique_ptr<StagedFile> stageText(const NumberText& text, const std::string& path) {
  auto file = std::make_unique<StagedFile>(path);
  if (file->isOpen()) file->stream().write(text.str().data(), static_cast<std::streamsize>(text.str().size()));
  if (file->isOpen() && file->finish()) return file;
  failedToSave(*file);
  return nullptr;
}

// Stages the sketch of `patch` at `path`; prints "save sketches <path> failed" after the reason
// when it cannot be written.
std::unique_ptr<StagedFile> stageSketch(const PatchRecord& patch, const std::string& path) {
  NumberText text(NumberDigits::Exact);
  writeSketch(text, patch);
  std::unique_ptr<StagedFile> file;
  if (checkFiniteText(text, path)) file = stageText(text, path);
  if (!file) console().errf("save sketches %s failed\n", path.c_str());
  return file;
}

// Stages `grid` at `path`; prints "save baseGeo <path> failed" after the reason when it cannot be
// written.
std::unique_ptr<StagedFile> stageBaseGrid(const BaseGrid& grid, const std::string& path) {
  NumberText text(NumberDigits::Exact);
  std::unique_ptr<StagedFile> file;
  if (formatBaseGrid(grid, text) && checkFiniteText(text, path)) file = stageText(text, path);
  if (!file) console().errf("save baseGeo %s failed\n", path.c_str());
  return file;
}

// One save: the project file's text and the patch files staged for it. It reads nothing but the
// design it was given and the project's folder, so it may run on any thread.
class ProjectSave {
 public:
  ProjectSave(const DesignSnapshot& design, const std::string& path)
      : design_(design),
        path_(path),
        projectFile_(projectFileToWrite(path)),
        folder_(projectFolder(projectFile_)),
        name_(projectName(projectFile_)),
        text_(NumberDigits::Exact) {}

  bool run() {
    if (const std::string problem = projectPathProblem(path_); !problem.empty()) return refuse(problem);
    if (!makeFolder(folder_)) return false;
    StagedFile project(projectFile_);
    if (!project.isOpen()) return failedToSave(project);
    const fs::path patchFolder = fs::path(folder_) / "shape2d";
    if (!preparePatchFolder(patchFolder)) return false;
    const FolderLock lock(patchFolder, kLockPatience);
    if (!lock.held()) return refuse(projectFile_ + ": not saved: another save into this folder is still running");
    projectTarget_ = project.target();
    inUse_ = filesInUse(project.target(), folder_);
    NamedInFolder named = namedInFolder(project.target(), folder_);
    namedByOthers_ = std::move(named.byOtherProjects);
    taken_ = inUse_;
    taken_.insert(namedByOthers_.begin(), namedByOthers_.end());
    for (const fs::path& file : named.byKilledSaves)
      if (!taken_.count(file) && isOwnPatchFile(file)) leftByKilledSaves_.insert(file);
    if (!stagePatches() || !stageProject(project)) return false;
    if (!switchToNewFiles(project)) {
      removeNewFiles();
      std::error_code ec;
      if (!previousProject_.empty()) fs::remove(previousProject_, ec);
      return false;
    }
    removeReplacedFiles();
    removeAbandonedTemporaries();
    std::error_code ec;
    if (!previousProject_.empty()) fs::remove(previousProject_, ec);
    return true;
  }

 private:
  // The patch files go into a real folder beside the project file, made when missing; a link
  // there could lead the save to write, and then delete, files anywhere.
  bool preparePatchFolder(const fs::path& patchFolder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(patchFolder, ec);
    if (fs::is_symlink(status))
      return refuse(patchFolder.string() + " is a link: a project's patch files are saved only into a real folder");
    if (fs::exists(status) && !fs::is_directory(status)) return refuse(patchFolder.string() + " is not a folder");
    return makeFolder(patchFolder);
  }

  bool makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    return refuse(saveFailureMessage(projectFile_, "cannot make the folder " + folder.string() + ": " + ec.message()));
  }

  bool stagePatches() {
    text_ << "<?xml version=1 ?>\n";
    // The design unit only where it is not the default, so a design that never set one is saved
    // as before.
    if (design_.params.unitMm != SheetParams{}.unitMm) text_ << "<unit>" << design_.params.unitMm << "</unit>\n";
    for (int i = 0; i < static_cast<int>(design_.patches.size()); ++i) {
      const PatchRecord& patch = design_.patches[static_cast<size_t>(i)];
      const std::string sketchName = freeName(name_, i, kSketchExtension, folder_, taken_, leftByKilledSaves_);
      auto sketch = stageSketch(patch, joinStored(folder_, sketchName));
      if (!sketch) return false;
      staged_.push_back(std::move(sketch));

      const std::string baseName = freeName(name_, i, kBaseGridExtension, folder_, taken_, leftByKilledSaves_);
      const bool onBase = patch.hasSheet && !patch.baseGrid.empty();
      if (onBase) {
        auto base = stageBaseGrid(patch.baseGrid, joinStored(folder_, baseName));
        if (!base) return false;
        staged_.push_back(std::move(base));
      }
      text_ << "<PATCH>\n";
      text_ << "<sketchfile>" << storedPathText(sketchName) << "</sketchfile>\n";
      text_ << "<reso>" << (patch.hasSheet ? patch.reso : design_.reso) << "</reso>\n";
      if (onBase) text_ << "<basegeo>" << storedPathText(baseName) << "</basegeo>\n";
      text_ << "</PATCH>\n";
    }
    return true;
  }

  bool stageProject(StagedFile& project) {
    if (!checkFiniteText(text_, projectFile_)) return false;
    project.stream().write(text_.str().data(), static_cast<std::streamsize>(text_.str().size()));
    return project.finish() || failedToSave(project);
  }

  // The patch files take their names, which nothing on disk used; all of it reaches the disk
  // before the project file names them in one rename.
  bool switchToNewFiles(StagedFile& project) {
    for (auto& file : staged_)
      if (!file->commit()) return failedToSave(*file);
    keepPreviousProject();
    if (!syncFileSystem(folder_)) return refuse(saveFailureMessage(projectFile_, "the disk did not take the files"));
    if (!project.commit()) return failedToSave(project);
    syncFolder(folder_);  // a failure leaves the switch made, only perhaps not yet durable
    return true;
  }
  // Until the files the previous project named are gone, a second name keeps that project file, as
  // a temporary of the project: should this save be killed in between, the next one finds them there.
  void keepPreviousProject() {
    std::error_code ec;
    if (!fs::is_regular_file(projectTarget_, ec)) return;
    previousProject_ = temporaryPathFor(projectTarget_);
    fs::create_hard_link(projectTarget_, previousProject_, ec);
    if (ec) previousProject_.clear();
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
  // Files of killed saves that this one did not take over go as well.
  void removeReplacedFiles() {
    std::set<fs::path> kept;
    for (const auto& file : staged_) kept.insert(file->target().lexically_normal());
    std::set<fs::path> replaced = inUse_;
    replaced.insert(leftByKilledSaves_.begin(), leftByKilledSaves_.end());
    std::error_code ec;
    for (const fs::path& file : replaced)
      if (!kept.count(file) && !namedByOthers_.count(file) && isOwnPatchFile(file)) fs::remove(file, ec);
  }

  // Whether `file` lies in the patch folder under a name this project's saves give.
  bool isOwnPatchFile(const fs::path& file) const {
    return file.parent_path() == resolved(folder_, "shape2d") && isStoredPatchFile(name_, file.filename().string());
  }

  // Temporaries of this project's files left by saves that were killed.
  void removeAbandonedTemporaries() {
    const std::string projectFileName = projectTarget_.filename().string();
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

  const DesignSnapshot& design_;
  const std::string path_, projectFile_, folder_, name_;
  NumberText text_;
  std::set<fs::path> inUse_;                         // existing files the project on disk names
  std::set<fs::path> namedByOthers_;                 // existing files other project files in the folder name
  std::set<fs::path> taken_;                         // names a new patch file may not take: both of the above
  std::set<fs::path> leftByKilledSaves_;             // this project's files that only killed saves named
  fs::path projectTarget_;                           // the project file the save replaces
  fs::path previousProject_;                         // a second name of it while its files go
  std::vector<std::unique_ptr<StagedFile>> staged_;  // sketch and base-grid files
};

}  // namespace

bool saveDesign(const DesignSnapshot& design, const std::string& path) { return ProjectSave(design, path).run(); }

bool saveProject(const Scene& scene, const std::string& path, const SheetParams& params) {
  return saveDesign(captureDesign(scene, params), path);
}

}  // namespace corvane
