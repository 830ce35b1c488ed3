/*
 * Adds three table entries: two read a point set into the workbench, the third writes the boundary
 * of the selected sheet. Both imports go through importCloud(), whose flag picks the reader and
 * decides whether curvature is analysed, while the export takes its mesh from the scene and does
 * not use the cloud.
 */
#include "commands/point_cloud_commands.h"

#include <memory>

#include "mesh/boundary_points_file.h"
#include "analysis/point_cloud.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

constexpr const char* kPointFilter = "CorvanePatch Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// Reads `file` into a new cloud, analysed unless `withValues`, which replaces the workbench's only
// once all of that worked: a failure leaves the open cloud as it was.
bool importCloud(Workbench& workbench, const std::string& file, bool withValues) {
  auto cloud = std::make_unique<PointCloud>();
  // Only the reader the flag picks is called. Nothing is printed here on failure, since the reader
  // has already named the file and the reason.
  if (withValues ? !cloud->readColoredPoints(file) : !cloud->readPoints(file)) return false;
  if (!withValues && !cloud->analyseCurvature(workbench.kNN)) {
    console().errf("%s: not imported: the point cloud is left as it was\n", file.c_str());
    return false;
  }
  // The one line here that changes the workbench: it takes ownership of the new cloud and lets go
  // of the former one.
  workbench.pointCloud = std::move(cloud);
  return true;
}

}  // namespace

bool importPoints(Workbench& workbench, const std::string& file) { return importCloud(workbench, file, false); }

void appendPointCloudCommands(std::vector<Command>& commands) {
  commands.push_back({"ImportPts", "File", 32822, CommandFile::Open, kPointFilter,
                      "read a point set (x y z, or x y z nx ny nz with a normal, per line) and find its "
                      "directions of least and greatest curvature (kNN neighbours)",
                      [](Workbench& wb, const std::string& file) { return importPoints(wb, file); }});
  commands.push_back({"ImportPtsWithColor", "File", 32832, CommandFile::Open, kPointFilter,
                      "read a point set with a value in [0, 1] per point (x y z s per line), shown as colour",
                      [](Workbench& wb, const std::string& file) { return importCloud(wb, file, true); }});
  commands.push_back({"save_borderPts", "File", 32831, CommandFile::Save,
                      "txt Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                      "write the selected patch's boundary loop in the flat layout, one \"u v\" per line",
                      [](Workbench& wb, const std::string& file) {
                        // The mesh is borrowed from the scene. Testing it first means that no
                        // folder is made when nothing is selected.
                        const CSheetMesh* mesh = selectedMesh(*wb.scene);
                        if (!mesh) {
                          console().err("no patch selected\n");
                          return false;
                        }
                        return makeParentFolders(file) && writeBoundaryPoints(*mesh, file);
                      }});
}

}  // namespace corvane
