#pragma once
// Relaxing a textured 3-D mesh toward its flat layout by shape matching, and sampling it on a
// regular grid: the two halves of turning a model into a base grid ("loadRelaxGridize").

#include <Eigen/Geometry>
#include <array>
#include <vector>

#include "mesh/base_grid.h"
#include "numerics/types.h"

namespace corvane {

class CSheetMesh;
struct SheetParams;

struct RelaxParticle {
  Vec3 position = Vec3::Zero();
  Vec3 goalSum = Vec3::Zero();
  Vec3 velocity = Vec3::Zero();
  double mass = 0;
  int clusterCount = 0;
  int vertex = -1;
};

// The two triangles of one interior edge: the edge's end vertices, then the vertex opposite the
// edge in each triangle.
struct RelaxCluster {
  std::array<int, 4> members{};
  float totalMass = 0;  // accumulated in single precision
  std::array<Vec3, 4> restOffsets{};
  Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
};

// Shape-matching state over one sheet mesh; lives for one relaxation.
class BaseRelaxer {
 public:
  // `mesh` (not owned) must outlive the relaxer; its `basePos` is the rest layout, its points the
  // start positions.
  explicit BaseRelaxer(CSheetMesh* mesh) : mesh_(mesh) {}

  // Particles from the mesh (mass one third of the area of the faces around the vertex), locks
  // vertex pairs closer than 0.001 x reso (both keep their place), builds one cluster per interior
  // edge once (leaving out clusters whose members have no mass between them), runs `params.iter`
  // steps with `tStep`, `gravity`, `stiffness` and `speedDamp`, and copies the positions into the
  // mesh points. A particle in no cluster keeps its position.
  void relax(const SheetParams& params);

  const std::vector<RelaxParticle>& particles() const { return particles_; }
  const std::vector<RelaxCluster>& clusters() const { return clusters_; }
  const std::vector<int>& locked() const { return locked_; }

 private:
  void makeParticles();
  void lockCoincidentVertices();
  void buildClusters();
  void step(const SheetParams& params);

  CSheetMesh* mesh_;
  bool built_ = false;
  std::vector<RelaxParticle> particles_;
  std::vector<RelaxCluster> clusters_;
  std::vector<int> locked_;
  std::vector<char> isLocked_;
};

// The vertex pairs (i, j), i < j, that the coincident-vertex lock takes: in increasing i, the
// first j > i closer than `distance` to i with neither yet taken. Returns the pairs in that order.
std::vector<std::array<int, 2>> coincidentPairs(const std::vector<Vec3>& points, double distance);

// Samples the mesh's current points on `rows` x `columns` points spread over its uv bounding box
// (bboxMin/bboxMax): each sample is interpolated in the face that contains it, or extrapolated from
// the face with the nearest centre (faceCenter2d). `usableFaces`, when not empty, holds per face 1
// for the faces that may be used (faces of zero uv area must not be). False, leaving `grid` empty,
// when no face may be used, the box is not finite or fewer than two rows or columns are asked for.
bool gridizeSheet(const CSheetMesh& mesh, int rows, int columns, BaseGrid& grid,
                  const std::vector<char>& usableFaces = {});

}  // namespace corvane
