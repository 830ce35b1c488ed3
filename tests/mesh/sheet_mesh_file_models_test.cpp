// The per-patch mesh reader over the OBJ models Debian's assimp-testmodels installs, checked
// against assimp's own reader.

#include <gtest/gtest.h>

#include <cstdio>

#include "mesh/assimp_probe.h"
#include "mesh/sheet_mesh.h"
#include "mesh/sheet_mesh_file.h"
#include "support/test_support.h"

namespace corvane {
namespace {

std::vector<std::string> installedObjModels() {
  std::vector<std::string> models;
  if (FILE* pipe = popen("dpkg -L assimp-testmodels 2>/dev/null | grep -i '\\.obj$'", "r")) {
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
      std::string path(line);
      while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
      if (std::filesystem::is_regular_file(path)) models.push_back(path);
    }
    pclose(pipe);
  }
  return models;
}

TEST(MeshFileModels, ReadsEveryInstalledObjModelLikeAnIndependentReader) {
  if (!testing::assimpAvailable()) GTEST_SKIP() << "assimp-utils is not installed";
  const std::vector<std::string> models = installedObjModels();
  if (models.empty()) GTEST_SKIP() << "assimp-testmodels is not installed";
  int compared = 0, rejected = 0, triangulated = 0;
  for (const std::string& path : models) {
    SCOPED_TRACE(path);
    // A raw import keeps the file's face records (and one vertex per corner).
    const testing::AssimpInfo raw = testing::assimpInfo(path, true);
    CSheetMesh mesh;
    MeshFileCounts counts;
    testing::ConsoleCapture capture;
    const bool ok = readSheetMeshFile(mesh, path, &counts);

    // Whatever the file, the mesh stays consistent: faces refer to existing vertices.
    for (auto f : mesh.faces())
      for (auto v : mesh.fv_range(f)) ASSERT_LT(static_cast<size_t>(v.idx()), mesh.n_vertices());
    if (!ok) {
      EXPECT_NE(capture.err().find("Error! Bad vertex reference in Line"), std::string::npos) << capture.all();
      EXPECT_NE(capture.out().find("Read mesh " + path + " failed!\n"), std::string::npos);
    } else {
      EXPECT_EQ(capture.out(), "Load model " + path + "  vn = " + std::to_string(mesh.n_vertices()) +
                                   " fn = " + std::to_string(mesh.n_faces()) + "\n");
    }

    if (!raw.loaded && raw.output.find("face index") != std::string::npos) {
      ++rejected;
      EXPECT_FALSE(ok) << "assimp rejects a face index:\n" << raw.output;
      continue;
    }
    // Point and line records are faces to assimp and nothing to the mesh file.
    const bool polygonsOnly = raw.loaded && raw.primitives.find("points") == std::string::npos &&
                              raw.primitives.find("lines") == std::string::npos;
    if (!polygonsOnly) continue;
    ++compared;
    ASSERT_TRUE(ok) << capture.all();
    EXPECT_EQ(counts.faceRecords, raw.faces);
    EXPECT_EQ(counts.corners, raw.vertices);
    EXPECT_EQ(static_cast<int>(mesh.n_faces()), counts.triangles - counts.refusedTriangles);
    // assimp's own import splits polygons into triangles too; where it has nothing else to say
    // (no points, lines or degenerate faces) its triangles are ours.
    const testing::AssimpInfo processed = testing::assimpInfo(path, false);
    if (counts.skippedFaces == 0 && processed.loaded && processed.primitives == "triangles") {
      ++triangulated;
      EXPECT_EQ(counts.triangles, processed.faces);
    }
  }
  EXPECT_GE(compared, 10);
  EXPECT_GE(triangulated, 5);
  EXPECT_GE(rejected, 1);
}

}  // namespace
}  // namespace corvane
