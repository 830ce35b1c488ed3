#include "files/project_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/project_paths.h"
#include "files/sketch_file.h"
#include "files/xml_stream.h"
#include "fold/deformation.h"
#include "mesh/apply_base.h"
#include "mesh/base_grid_file.h"
#include "meshing/patch_sheet.h"
#include "model/fold_params.h"
#include "model/sewing_border.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

using TagReader = xml_istream<std::ifstream>;

void reportMissingFile(const std::string& path) { console().errf("no file \"%s\" detected\n", path.c_str()); }

// Reads `count` numbers from an element's content; false when they are missing or not numbers.
bool readNumbers(const std::string& content, double* values, int count) {
  std::istringstream in(content);
  in.imbue(std::locale::classic());
  for (int i = 0; i < count; ++i)
    if (!(in >> values[i])) return false;
  return true;
}

// Whether the stream starts with the project file's declaration, "<?xml version=...?>", after
// blanks; the stream is left at its start.
bool beginsLikeProject(std::ifstream& in) {
  std::string head(256, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  in.clear();
  in.seekg(0);
  return declarationEnd(head) != std::string::npos;
}

// Builds the sheet of the patch just read from its sketch (triangulation, mesh and sheet patch,
// selected) and attaches an empty base geometry to it.
bool buildLoadedPatch(Workbench& workbench, int patch) {
  Scene& scene = *workbench.scene;
  if (buildPatchSheet(scene, patch, workbench.sheetParams) == 0) return false;
  attachEmptyBaseGeometry(scene, patch);
  return true;
}

// Reads the base grid named by a "basegeo" element into the last patch's base geometry and places
// the patch on it. A file that cannot be read leaves the patch flat; a missing one is reported.
bool readLoadedBaseGeometry(Workbench& workbench, const std::string& path) {
  Scene& scene = *workbench.scene;
  if (scene.meshes.empty() || scene.baseGeometries.size() != scene.meshes.size()) return false;
  BaseGrid& grid = *scene.baseGeometries.back();
  const BaseGridRead read = readBaseGrid(grid, path);
  if (read == BaseGridRead::Missing) reportMissingFile(path);
  if (read != BaseGridRead::Read) return false;
  CSheetMesh& mesh = *scene.meshes.back();
  mesh.baseGrid = &grid;
  applyBase(mesh);
  return true;
}

// After the last block: fold every patch that has folds, select patch 0 and collect its sewing
// border.
void finishLoadedPatches(Workbench& workbench) {
  Scene& scene = *workbench.scene;
  const int count = std::min(scene.patchCount(), static_cast<int>(scene.folds.size()));
  for (int i = 0; i < count; ++i) {
    progress().step(double(i) / count);
    if (scene.folds[i].empty() || !pushFoldParams(i, scene)) continue;
    deformPatch(*scene.sheetPatches[i], workbench.sheetParams, true);
  }
  if (scene.meshes.empty()) return;
  scene.selectedPatch = 0;
  rebuildSewing(scene);
}

class ProjectLoader {
 public:
  ProjectLoader(Workbench& workbench, std::ifstream& in, std::string path)
      : workbench_(workbench),
        scene_(*workbench.scene),
        reader_(in),
        path_(std::move(path)),
        folder_(projectFolder(path_)) {}

  bool run() {
    scene_.reso = workbench_.sheetParams.meshReso;
    ProgressScope scope("loading");
    double unit = SheetParams{}.unitMm;  // a project without a unit has the default one
    for (std::string tag = reader_.peekTag(); tag == "PATCH" || tag == "unit"; tag = reader_.peekTag()) {
      progress().step(-1);  // the number of blocks is known only at the end
      if (tag == "unit") {
        if (!readUnit(unit)) return false;
        continue;
      }
      reader_.openTag();
      if (!readBlock()) return false;
    }
    if (reader_.cutShort()) return endsInside("a tag");
    finishLoadedPatches(workbench_);
    workbench_.sheetParams.unitMm = unit;
    return true;
  }

 private:
  // "<unit>MM</unit>": the length of one design unit in millimetres, greater than 0.
  bool readUnit(double& unit) {
    std::string content;
    reader_.openTag();
    if (!reader_.readContent(content)) return endsInside("a <unit> element");
    reader_.closeTag();
    if (!readNumbers(content, &unit, 1) || !(unit > 0) || !isUsableCoordinate(unit)) return badValue("unit", content);
    return true;
  }

  // One child element of a PATCH block.
  struct Element {
    std::string tag, content;
  };

  // Reads the whole block first: its own "reso" meshes its patch, wherever the element stands.
  bool readBlock() {
    std::vector<Element> elements;
    for (std::string tag = reader_.peekTag(); isBlockElement(tag); tag = reader_.peekTag()) {
      Element element{tag, ""};
      if ((tag == "aniso" || tag == "basegeo") && !needPatchOrEarlierSketch(tag, elements)) return false;
      if (!openElement(tag, element.content)) return false;
      reader_.closeTag();
      elements.push_back(std::move(element));
    }
    for (const Element& element : elements)
      if (element.tag == "reso" && !readReso(element)) return false;
    for (const Element& element : elements)
      if (!applyElement(element)) return false;
    const std::string end = reader_.peekTag();
    if (end.empty() || reader_.cutShort()) return endsInside("a PATCH block");
    if (!needPatch(end)) return false;
    reader_.closeTag();
    if (!scene_.meshes.empty()) scene_.meshes.back()->reso = scene_.reso;
    return true;
  }

  static bool isBlockElement(const std::string& tag) {
    return tag == "sketchfile" || tag == "aniso" || tag == "reso" || tag == "shapefile" || tag == "foldfile" ||
           tag == "basegeo";
  }

  bool readReso(const Element& element) {
    double reso = 0;
    if (!readNumbers(element.content, &reso, 1) || !(reso > 0)) return badValue(element.tag, element.content);
    scene_.reso = reso;
    return true;
  }

  bool applyElement(const Element& element) {
    if (element.tag == "sketchfile") {
      const std::string file = joinStored(folder_, storedPathIn(element.content));
      const SketchReadStatus status = readSketch(scene_, file);
      if (status == SketchReadStatus::CannotOpen) reportMissingFile(file);
      return status == SketchReadStatus::Ok && buildLoadedPatch(workbench_, scene_.patchCount() - 1);
    }
    if (element.tag == "aniso") {
      double lengths[2] = {0, 0};
      if (!readNumbers(element.content, lengths, 2)) return badValue(element.tag, element.content);
      if (scene_.meshes.empty()) return true;
      scene_.meshes.back()->patternAnisoLength = lengths[0];
      scene_.meshes.back()->widthAnisoLength = lengths[1];
      return true;
    }
    if (element.tag == "basegeo") {
      const std::string file = joinStored(folder_, storedPathIn(element.content));
      return readLoadedBaseGeometry(workbench_, file);
    }
    return true;  // "reso" is already in force; "shapefile" and "foldfile" mean nothing here
  }

  bool openElement(const std::string& tag, std::string& content) {
    reader_.openTag();
    if (reader_.readContent(content)) return true;
    return endsInside("a PATCH block (element <" + tag + "> has no closing tag)");
  }

  // A file that ends before what it opened is closed was cut short: none of it is taken.
  bool endsInside(const std::string& what) {
    console().errf("%s: ends inside %s\n", path_.c_str(), what.c_str());
    return false;
  }

  // Elements that change the last patch are meaningless before the first "sketchfile".
  bool needPatchOrEarlierSketch(const std::string& tag, const std::vector<Element>& earlier) {
    for (const Element& element : earlier)
      if (element.tag == "sketchfile") return true;
    return needPatch(tag);
  }

  bool needPatch(const std::string& tag) {
    if (scene_.patchCount() > 0) return true;
    console().errf("Element <%s> before any sketchfile in %s\n", tag.c_str(), path_.c_str());
    return false;
  }

  bool badValue(const std::string& tag, const std::string& content) {
    console().errf("Bad value \"%s\" in element <%s> of %s\n", content.c_str(), tag.c_str(), path_.c_str());
    return false;
  }

  Workbench& workbench_;
  Scene& scene_;
  TagReader reader_;
  std::string path_;
  std::string folder_;
};

}  // namespace

bool loadProject(Workbench& workbench, const std::string& path) {
  std::ifstream in;
  const TextFileOpen opened = openTextFile(nativePath(path), in);
  if (opened == TextFileOpen::Missing) console().errf("Failed to open file: %s\n", path.c_str());
  if (opened != TextFileOpen::Opened) return false;
  if (!beginsLikeProject(in)) {
    console().errf("not a project file: %s\n", path.c_str());
    return false;
  }
  // Messages name the project's files in full.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(nativePath(path), ec);
  const std::string projectPath = ec ? nativePath(path) : absolute.lexically_normal().string();
  // The project is read into a scene of its own, which replaces the design only once all of it was
  // read: a failed load leaves the open design as it was.
  Scene previous = std::move(*workbench.scene);
  *workbench.scene = Scene{};
  if (!ProjectLoader(workbench, in, projectPath).run()) {
    clearScene(*workbench.scene);
    *workbench.scene = std::move(previous);
    return false;
  }
  return true;
}

}  // namespace corvane
