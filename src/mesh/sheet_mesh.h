#pragma once
// The triangle mesh of one patch. For now it carries the per-patch values the project file
// reads and writes; connectivity, rest coordinates and the set-up come with the triangulation.

#include "mesh/base_grid.h"

namespace corvane {

class CSheetMesh {
 public:
  virtual ~CSheetMesh() = default;

  double reso = 0;                   // edge-length scale of the sheet
  double patternAnisoLength = 0;     // "pattern aniso" x baseLength
  double widthAnisoLength = 1e-6;    // patternAnisoLength x "width aniso", at least 1e-6
  BaseGrid* baseGrid = nullptr;      // not owning: the scene owns the base geometry
  bool flatBase = true;              // baseGrid is null or has no rows
};

}  // namespace corvane
