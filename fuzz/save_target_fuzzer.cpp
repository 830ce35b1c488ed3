// Saving a project (saveProject) under any name, onto whatever stands at the target and at its
// "shape2d" folder. The input's first byte picks what stands at the target, its second what stands
// at "shape2d", the rest is the file name (without folder). After every save, the folder beside
// the save's folder is as it was, no temporary is left, a refused target is as it was, and a save
// that reports success loads back to the design saved.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "files/project_file.h"
#include "files/project_paths.h"
#include "fuzz_support.h"
#include "model/workbench.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The first input byte modulo Count picks one of these. Count has to stay last, since its value,
// 8, is the number of kinds: a byte of 10 gives 2, Folder. Adding a kind changes what existing
// inputs pick.
enum class AtTarget { Nothing, File, Folder, Fifo, LinkOut, LinkBeside, DanglingLink, Project, Count };
enum class AtPatchFolder { Nothing, Folder, LinkOut, File, Count };

// Builds `count` patches of one triangle each that can be recognised after a reload: the first
// outline point of patch i is (mark, i), the point loadsAs compares. The per-patch lists grow
// together, one entry for each patch.
Scene triangles(int count, double mark) {
  Scene scene;
  scene.reso = 0.5;
  for (int i = 0; i < count; ++i) {
    scene.outlines.push_back({Polyline{Vec2(mark, i), Vec2(mark + 1, i), Vec2(mark, i + 1)}});
    scene.folds.emplace_back();
    scene.sewingArcs.emplace_back();
    scene.meshes.push_back(std::make_unique<CSheetMesh>());
    scene.meshes.back()->reso = 0.5;
  }
  return scene;
}

// Every entry under `folder`: regular files by content, everything else by kind.
std::map<std::string, std::string> contentOf(const fs::path& folder) {
  // A regular file is recorded as its size and last write time, so a rewrite with the same bytes
  // still shows when the time moves.
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Does not follow links, so a link is recorded as a link and not as what it points to.
    const fs::file_status status = it->symlink_status();
    std::string& entry = entries[fs::relative(it->path(), folder).string()];
    if (fs::is_regular_file(status))
      entry = std::to_string(fs::file_size(it->path())) + ":" + std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
    else
      entry = std::to_string(static_cast<int>(status.type()));
  }
  return entries;
}

bool holdsTemporary(const fs::path& folder) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

// Whether the project at `path` loads with `count` patches marked `mark`.
bool loadsAs(const std::string& path, int count, double mark) {
  Workbench workbench;
  // The loader makes the project's folder current, so the starting folder is put back before the
  // result is looked at.
  const fs::path start = fs::current_path();
  const bool loaded = loadProject(workbench, path);
  fs::current_path(start);
  if (!loaded || workbench.scene->patchCount() != count) return false;
  for (int i = 0; i < count; ++i)
    if (workbench.scene->outlines[i][0][0] != Vec2(mark, i)) return false;
  return true;
}

// LinkOut points at a file that exists in `outside`; LinkBeside and DanglingLink are relative, so
// they resolve in the link's own folder, the first to sibling.xml and the second to a name the
// setup does not create.
void makeAt(AtTarget kind, const fs::path& at, const fs::path& outside) {
  std::error_code ec;
  switch (kind) {
    // writeScratchFile takes names relative to the scratch folder, so the full path is turned back
    // into one.
    case AtTarget::File: fuzz::writeScratchFile(fs::relative(at, fuzz::scratchFolder()).string(), "not a project"); break;
    case AtTarget::Folder: fs::create_directories(at / "inside", ec); break;
    case AtTarget::Fifo: ::mkfifo(at.c_str(), 0600); break;
    case AtTarget::LinkOut: fs::create_symlink(outside / "real.xml", at, ec); break;
    case AtTarget::LinkBeside: fs::create_symlink("sibling.xml", at, ec); break;
    case AtTarget::DanglingLink: fs::create_symlink("nowhere.xml", at, ec); break;
    case AtTarget::Project: saveProject(triangles(1, 7), at.string()); break;
    default: break;
  }
}

// LinkOut leads to the outside folder that holds keep.skt, so a save writing through the link
// would show up when contentOf is compared.
void makePatchFolder(AtPatchFolder kind, const fs::path& at, const fs::path& outside) {
  std::error_code ec;
  switch (kind) {
    case AtPatchFolder::Folder: fs::create_directories(at, ec); break;
    case AtPatchFolder::LinkOut: fs::create_directory_symlink(outside / "shape2d", at, ec); break;
    case AtPatchFolder::File: fuzz::writeScratchFile(fs::relative(at, fuzz::scratchFolder()).string(), "x"); break;
    default: break;
  }
}

}  // namespace

// Builds the chosen setup, records its state, saves once, and judges the result by what
// saveProject reported. The records must be taken after the setup and before the save, or the
// setup's own changes would count against the save.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceConsole();
  // Two bytes pick the setup, which leaves a name of 1 to 250 bytes.
  if (size < 3 || size > 2 + 250) return 0;
  const auto atTarget = static_cast<AtTarget>(data[0] % static_cast<int>(AtTarget::Count));
  const auto atPatchFolder = static_cast<AtPatchFolder>(data[1] % static_cast<int>(AtPatchFolder::Count));
  const std::string name(reinterpret_cast<const char*>(data + 2), size - 2);
  // Names that hold a folder are not this target's subject; ".tmp" would read as a temporary.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos || name.find(".tmp") != std::string::npos)
    return 0;

  // Both folders are rebuilt for each input, so a result does not depend on the input that ran
  // before.
  fuzz::removeScratchEntry("save");
  fuzz::removeScratchEntry("outside");
  const fs::path folder = fuzz::scratchFolder() / "save", outside = fuzz::scratchFolder() / "outside";
  fuzz::writeScratchFile("outside/real.xml", "precious");
  fuzz::writeScratchFile("outside/shape2d/keep.skt", "precious");
  fuzz::writeScratchFile("save/sibling.xml", "sibling");
  const std::string path = (folder / name).string();
  // The obstacle has to stand where the save will write, so the name is mapped first; saveProject
  // itself is given the unmapped path.
  const fs::path target = fs::path(projectFileToWrite(path));
  makeAt(atTarget, target, outside);
  if (atTarget != AtTarget::Project || atPatchFolder != AtPatchFolder::Folder)
    makePatchFolder(atPatchFolder, folder / "shape2d", outside);
  const auto outsideBefore = contentOf(outside);
  std::error_code ec;
  // Both kinds are read from disk and not taken from the input bytes, because a setup step may
  // fail silently: a link, for instance, is not created where an entry already stands.
  const fs::file_type targetBefore = fs::symlink_status(target, ec).type();
  const fs::file_type patchFolderBefore = fs::symlink_status(folder / "shape2d", ec).type();
  // Only a project that loads before the save can be required to load after a failed one.
  const bool hadProject = atTarget == AtTarget::Project && loadsAs(target.string(), 1, 7);

  const bool saved = saveProject(triangles(2, 3), path);

  fuzz::require(contentOf(outside) == outsideBefore, "nothing outside the save's folder changes");
  fuzz::require(!holdsTemporary(folder), "no temporary is left");
  if (saved) {
    // A link is refused here only for LinkOut; a save onto LinkBeside or DanglingLink may succeed.
    fuzz::require(targetBefore != fs::file_type::directory && targetBefore != fs::file_type::fifo &&
                      (targetBefore != fs::file_type::symlink || atTarget != AtTarget::LinkOut),
                  "a target that is no regular file in its folder is refused");
    fuzz::require(patchFolderBefore != fs::file_type::symlink && patchFolderBefore != fs::file_type::regular,
                  "a patch folder that is no real folder is refused");
    // Two patches marked 3 cannot be mistaken for the earlier project, which has one patch marked
    // 7.
    fuzz::require(loadsAs(target.string(), 2, 3), "a saved project loads back to the design saved");
  } else {
    // Compares the kind of entry only; the next check looks at the contents, for a target that
    // held a loadable project.
    fuzz::require(fs::symlink_status(target, ec).type() == targetBefore, "a refused target stays as it was");
    fuzz::require(!hadProject || loadsAs(target.string(), 1, 7), "a failed save leaves the previous project");
  }
  return 0;
}
