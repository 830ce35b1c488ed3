#pragma once
// The point-set commands of the File menu: importing a measured point set (with its curvature
// analysis, or with colours) and writing the selected sheet's boundary points.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

class Workbench;

// Reads FILE into a new point cloud and analyses its curvature with the workbench's kNN; the new
// cloud replaces the workbench's only when both worked. False, the workbench's cloud as it was,
// when the file cannot be read (the reader names the file and why) or the analysis was stopped
// ("FILE: not imported: the point cloud is left as it was").
bool importPoints(Workbench& workbench, const std::string& file);

// "ImportPts" (importPoints), "ImportPtsWithColor" (the same with a value per point and no
// analysis) and "save_borderPts".
void appendPointCloudCommands(std::vector<Command>& commands);

}  // namespace corvane
