#include "commands/point_cloud_commands.h"

#include "mesh/boundary_points_file.h"
#include "mesh/point_cloud.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

constexpr const char* kPointFilter = "CorvanePatch Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

bool importPoints(Workbench& workbench, const std::string& file) {
  return workbench.pointCloud->readPoints(file) && workbench.pointCloud->analyseCurvature(workbench.kNN);
}

void appendPointCloudCommands(std::vector<Command>& commands) {
  commands.push_back({"ImportPts", "File", 32822, CommandFile::Open, kPointFilter,
                      "read a point set (x y z per line) and find its directions of least and greatest curvature "
                      "(kNN neighbours)",
                      [](Workbench& wb, const std::string& file) { return importPoints(wb, file); }});
  commands.push_back({"ImportPtsWithColor", "File", 32832, CommandFile::Open, kPointFilter,
                      "read a point set with a value in [0, 1] per point (x y z s per line), shown as colour",
                      [](Workbench& wb, const std::string& file) { return wb.pointCloud->readColoredPoints(file); }});
  commands.push_back({"save_borderPts", "File", 32831, CommandFile::Save,
                      "txt Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                      "write the selected patch's boundary loop in the flat layout, one \"u v\" per line",
                      [](Workbench& wb, const std::string& file) {
                        const CSheetMesh* mesh = selectedMesh(*wb.scene);
                        if (!mesh) {
                          console().err("no patch selected\n");
                          return false;
                        }
                        return makeParentFolders(file) && writeBoundaryPoints(*mesh, file);
                      }});
}

}  // namespace corvane
