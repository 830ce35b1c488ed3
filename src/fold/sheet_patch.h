#pragma once
// Per-patch fold-field and deformation state, created with its mesh and deleted with it.

namespace corvane {

class CSheetMesh;

class SheetPatch {
 public:
  explicit SheetPatch(CSheetMesh* mesh) : mesh(mesh) {}
  virtual ~SheetPatch() = default;

  CSheetMesh* mesh;  // not owning: the scene owns the mesh
};

}  // namespace corvane
