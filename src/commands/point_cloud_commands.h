#pragma once
// The point-set commands of the File menu: importing a measured point set (with its curvature
// analysis, or with colours) and writing the selected sheet's boundary points.

#include <vector>

#include "commands/command_table.h"

namespace corvane {

class Workbench;

// Reads FILE into the workbench's point cloud, then analyses its curvature with the workbench's
// kNN. False when the file cannot be read (the cloud is kept) or the analysis was stopped.
bool importPoints(Workbench& workbench, const std::string& file);

// "ImportPts", "ImportPtsWithColor" and "save_borderPts".
void appendPointCloudCommands(std::vector<Command>& commands);

}  // namespace corvane
