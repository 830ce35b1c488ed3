#pragma once
// How the fold profiles turn one sheet edge: the folds reaching both its ends and the quadrature
// nodes along it with every fold's share at each. Only the folds' angles enter later, so a drag,
// which changes nothing else, keeps these and turns the edge again by new angles alone.

#include <Eigen/Core>
#include <vector>

#include "numerics/types.h"

namespace corvane {

// One fold's turning along an edge from a to b.
struct EdgeFold {
  int fold = -1;
  Vec3 axis = Vec3::Zero();  // in the base frame of a
  double fade = 0;           // past an end the fold fades: its weight is its angle times this
  double weight = 0;         // the fold's angle times its fade, as last turned
  double sigma = 0;
  double acrossA = 0, acrossB = 0;  // signed distances, both along the axis's left normal
  double startA = 0, startB = 0;    // the shares the two ends hold
  double span = 0;                  // sigmas of its band the edge crosses; 0 where it needs no pieces
  int pieces = 0;                   // quadrature pieces laid for it
};

struct EdgeQuadrature {
  Vec3 restA = Vec3::Zero(), restB = Vec3::Zero();  // the rest vector in a's base frame, and back in b's
  Eigen::Matrix3d baseAB = Eigen::Matrix3d::Identity();  // b's base frame in a's
  std::vector<EdgeFold> folds;
  std::vector<double> weights;  // the nodes' quadrature weights along the edge, summing to 1
  std::vector<double> shares;   // per node, per fold: the fold's share there
  bool laid = false;            // nodes laid (an edge no fold turns has none)
  bool kept = false;            // filled by a drag (an edge it never turned keeps nothing)
};

// A drag's quadratures, per edge, while only fold angles change.
using EdgeQuadratureCache = std::vector<EdgeQuadrature>;

}  // namespace corvane
