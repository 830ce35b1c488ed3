#pragma once
// Silences OpenMesh's own error stream while alive, so that nothing of a mesh operation reaches
// standard error behind the console's back (the kernel prints when it refuses a face).

#include <OpenMesh/Core/System/omstream.hh>

namespace corvane {

class QuietOpenMeshErrors {
 public:
  QuietOpenMeshErrors() : wasEnabled_(omerr().is_enabled()) { omerr().disable(); }
  ~QuietOpenMeshErrors() {
    if (wasEnabled_) omerr().enable();
  }
  QuietOpenMeshErrors(const QuietOpenMeshErrors&) = delete;
  QuietOpenMeshErrors& operator=(const QuietOpenMeshErrors&) = delete;

 private:
  bool wasEnabled_;
};

}  // namespace corvane
