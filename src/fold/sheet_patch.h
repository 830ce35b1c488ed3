#pragma once
// Per-patch fold-field and deformation state, created with its mesh and deleted with it. The
// algorithms that fill it are free functions of the fold module.

#include <Eigen/Geometry>
#include <array>
#include <vector>

#include "fold/edge_quadrature.h"
#include "fold/field_lic_image.h"
#include "fold/fold_meetings.h"
#include "fold/fold_profile.h"
#include "fold/foldlet_sum.h"
#include "fold/streamline.h"
#include "numerics/lbfgs_minimizer.h"
#include "numerics/linear_solver.h"
#include "numerics/normal_matrix_builder.h"
#include "numerics/phased_cholesky_solver.h"
#include "numerics/types.h"

namespace corvane {

class CSheetMesh;

// The folded target stencil of one halfedge: its two vertices and the vertices opposite it on
// either side (-1 where there is no face).
struct FoldTarget {
  std::array<int, 4> ids = {-1, -1, -1, -1};
  std::array<Vec3, 4> points = {Vec3::Zero(), Vec3::Zero(), Vec3::Zero(), Vec3::Zero()};
  int count = 0;
  std::array<Vec3, 4> centred = {Vec3::Zero(), Vec3::Zero(), Vec3::Zero(), Vec3::Zero()};
  Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
};

// Whether a fold direction is one: vertices out of every fold's reach hold (0, 0), and a fold about
// no axis is no fold.
inline bool hasFoldDirection(const Vec2& direction) { return direction.squaredNorm() > 1e-16; }

// What the fold transforms were last built from: a drag rebuilds only what its change touches.
struct FoldTransformInputs {
  std::vector<double> stencilAngles;    // per vertex: the fold angle its stencils were folded by
  std::vector<Vec2> stencilDirections;  // per vertex: the fold direction they were folded about
  std::vector<double> profileAngles;    // per fold id: the angle the profile transforms turned it by; empty: none built
  EdgeQuadratureCache profileQuadratures;  // per edge, a drag's of the edges it turned; cleared by every exact build
};

struct VertexFrame {
  Vec3 t1 = Vec3::UnitX();
  Vec3 t2 = Vec3::UnitY();
  Vec3 n = Vec3::UnitZ();
};

struct InfluenceItem {
  int vertex = -1;
  Vec2 direction = Vec2::Zero();
};

struct SewGroup {
  std::vector<int> vertices;
  int mode = 0;  // 0 Free, 1 Same Normal, 2 Oppo Normal, 3 Same Frame
};

class SheetPatch {
 public:
  // Creates the state for `mesh` (not owned: the scene owns it) and runs setupFromMesh.
  explicit SheetPatch(CSheetMesh* mesh);
  virtual ~SheetPatch() = default;

  // Sizes every per-vertex, per-face and per-halfedge list to the mesh and resets the fold field:
  // angle 0, width the mesh's width anisotropy length, direction the mesh's fold tangent, rest
  // positions (u, v, 0), an empty foldlet sum per vertex, direction angles 0, no active or marked
  // vertex, empty diffusion stencils; no seed, no selection, no sew groups.
  // The fold angles, influence regions and velocities keep their contents.
  void setupFromMesh();

  CSheetMesh* mesh;  // not owning

  // Folds and the fold field.
  std::vector<double> foldAngles;  // per fold id, radians
  std::vector<int> selectedFolds;
  std::vector<Vec2> foldDir;      // per vertex; (0, 0) where there is no fold direction
  std::vector<double> foldAngle;  // per vertex
  std::vector<double> foldWidth;  // per vertex
  std::vector<int> foldVertices;
  std::vector<FoldletSum> foldletSums;                     // per vertex
  std::vector<std::vector<InfluenceItem>> influenceItems;  // per fold id
  std::vector<std::vector<double>> influenceWeights;       // per fold id
  std::vector<std::vector<double>> influenceDistances;     // per fold id
  std::vector<std::vector<double>> bandProfile;  // per fold id, parallel to influenceItems: share of the fold's turning
  // With "true fold angle" the fold transforms come from the folds' turning profiles over these
  // coordinates (buildProfileTransforms) rather than from fits of the stencils.
  bool useFoldProfile = false;
  FoldProfile foldProfile;
  std::vector<double> meetScales;  // per fold id: its angle's scale where folds meet ("meet fold angles"); 1 elsewhere
  bool foldletsOverlap = false;
  std::vector<bool> activeVertices;  // per vertex: taking part in the neighbour optimisation
  LbfgsMinimizer neighbourMinimizer;

  // Direction field and angle diffusion.
  std::vector<double> dirAngleField;                  // per vertex, radians
  std::vector<bool> knownVertices;                    // per vertex: propagation and stencil visit marks
  std::vector<std::vector<int>> diffusionNeighbours;  // per vertex: itself first, then the vertices covering it
  std::vector<std::vector<double>> diffusionWeights;  // per vertex, parallel to diffusionNeighbours, sum 1
  LbfgsMinimizer fieldMinimizer;

  // Deformation.
  int seedVertex = -1;
  std::vector<VertexFrame> vertexFrames;                 // per vertex (and crossing copy)
  std::vector<FoldTarget> foldTargets;                   // per halfedge
  std::vector<Vec3> localEdgeVectors;                    // per halfedge
  std::vector<std::array<double, 9>> relativeRotations;  // per halfedge
  FoldTransformInputs foldTransformInputs;               // of the last rebuildFoldTransforms
  std::vector<int> stencilUse;                           // per vertex
  bool countStencilUse = true;
  std::vector<SewGroup> sewGroups;
  std::vector<int> sewRepresentative;  // per vertex
  std::vector<int> sewMode;            // per vertex
  std::vector<int> frameIndex;         // per vertex (and copy)
  std::vector<int> positionIndex;      // per vertex (and copy)
  double featureWeight = 1.0;
  bool frameFactorised = false;
  bool positionFactorised = false;
  int solveSteps = 0;  // frame-and-position steps that succeeded since the set-up
  // The position normal matrix's values when it was last factorised: the matrix depends on the
  // layout and the weights, not on the fold angles, so a refold after an angle change keeps it.
  std::vector<double> positionFactorValues;
  std::vector<double> faceDistortion;            // per face
  std::vector<std::vector<int>> crossingCopies;  // per crossing vertex: the vertex, then its copy ids
  std::vector<Vec3> copyPositions;               // per copy (copy id - vertex count)
  std::vector<std::vector<bool>> sectorLinks;    // per crossing vertex: per outgoing halfedge, linked to the next
  std::vector<std::vector<std::array<double, 9>>> sectorRotations;  // per crossing vertex, per outgoing halfedge
  std::vector<FoldMeeting> foldMeetings;  // where folds meet, as the last deformPatch found them (measureFoldMeetings)
  std::vector<int> halfedgeOwner;         // per halfedge: the vertex or copy whose variables its from-end uses
  PhasedCholeskySolver frameSolver;       // frame normal matrix, analysed once per layout
  LinearSolver positionSolver;            // position normal matrix
  NormalMatrixBuilder frameSystem;        // structure of the frame normal matrix, kept while the layout stays
  NormalMatrixBuilder positionSystem;     // the same for the position normal matrix
  LeastSquaresRows frameRows;             // the last frame equations; kept for their storage
  LeastSquaresRows positionRows;          // the same for the positions
  Eigen::MatrixXd frameSolution;          // the last solved frame unknowns, x, y and z: a drag's next start
  std::vector<Eigen::MatrixXd> earlierFrameSolutions;  // the two before it, newest first: a drag extrapolates

  // Shape-matching simulation.
  std::vector<Vec3> simPositions;    // per vertex
  std::vector<Vec3> goalSum;         // per vertex
  std::vector<Vec3> velocity;        // per vertex
  std::vector<Vec3> stencilCentres;  // per halfedge: the centre of its stencil's current points

  // Streamlines and the line-integral-convolution image.
  std::vector<Streamline> streamlines;  // two per seed, forward then backward (generateStreamlines)
  std::vector<int> pickedSeeds;         // vertices clicked in the pattern half: the streamlines' seeds
  FieldLic lic;                         // the LIC image (computeFieldLic)
  bool streamlinesValid = false;        // lic is computed for the current fold field
};

}  // namespace corvane
