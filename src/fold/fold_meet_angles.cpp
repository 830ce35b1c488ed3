#include "fold/fold_meet_angles.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fold/deformation.h"
#include "fold/fold_meetings.h"
#include "fold/fold_transforms.h"
#include "fold/fold_turning.h"
#include "fold/shape_matching.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/angles.h"
#include "numerics/console.h"
#include "params/sheet_params.h"

namespace corvane {
namespace {

constexpr int kMeetIterations = 8;
// A fold within this of its angle, turning its own way, is settled.
constexpr double kMeetSettled = 0.5 * kDegree;
// Newton goes on to this, so that a drag continued from the last scales lands where a fresh fold does.
constexpr double kMeetGoal = 0.01 * kDegree;
// The finite-difference step of a scale: far above the solves' rounding, far below the turnings' curvature.
constexpr double kMeetScaleStep = 1e-4;
// A Newton step is halved at most this often before the iteration gives up.
constexpr int kMeetHalvings = 4;

// One group's folds of non-zero angle, the unknowns of its solve.
struct MeetGroup {
  std::vector<int> folds;
  Eigen::VectorXd angles;  // radians
};

// The sheet as the solves left it: folded at patch.meetScales, solved exactly or not.
struct MeetState {
  SheetPatch& patch;
  const SheetParams& params;  // without the post simulation, which the probes leave to the end
  bool exact = false;
};

Eigen::VectorXd groupScales(const SheetPatch& patch, const MeetGroup& group) {
  Eigen::VectorXd scales(group.folds.size());
  for (size_t i = 0; i < group.folds.size(); ++i) scales[i] = patch.meetScales[group.folds[i]];
  return scales;
}

// Each fold's far-field turning, NaN where a fold has no measured place.
Eigen::VectorXd measureGroup(const SheetPatch& patch, const MeetGroup& group) {
  Eigen::VectorXd turning(group.folds.size());
  for (size_t i = 0; i < group.folds.size(); ++i) {
    FoldTurning measured;
    turning[i] = measureFoldTurning(patch, group.folds[i], measured) ? measured.farMedian
                                                                     : std::numeric_limits<double>::quiet_NaN();
  }
  return turning;
}

// Folds the sheet exactly at `scales` for the group (unless it already is) and measures the
// group's turnings into `turning`. False when the solve failed: the scales and the fold transforms
// are those of the sheet as it stays.
bool foldGroupAt(MeetState& state, const MeetGroup& group, const Eigen::VectorXd& scales, Eigen::VectorXd& turning) {
  SheetPatch& patch = state.patch;
  const Eigen::VectorXd before = groupScales(patch, group);
  if (!state.exact || before != scales) {
    for (size_t i = 0; i < group.folds.size(); ++i) patch.meetScales[group.folds[i]] = scales[i];
    rebuildFoldTransforms(patch);
    if (!deformStep(patch, state.params, RefoldAccuracy::Exact)) {
      for (size_t i = 0; i < group.folds.size(); ++i) patch.meetScales[group.folds[i]] = before[i];
      rebuildFoldTransforms(patch);
      return false;
    }
    state.exact = true;
  }
  turning = measureGroup(patch, group);
  return true;
}

// A scale of 0 or less would turn a fold the other way about its own line, and a profile that
// turns it by half a turn or more would fold it through itself: the turnings wrap, and far roots
// of the residual are folds that no design means.
bool scalesInRange(const MeetGroup& group, const Eigen::VectorXd& scales) {
  return (scales.array() > 0).all() && ((group.angles.array() * scales.array()).abs() < kPi).all();
}

bool groupSettled(const MeetGroup& group, const Eigen::VectorXd& turning) {
  for (Eigen::Index i = 0; i < turning.size(); ++i) {
    const double angle = group.angles[i];
    if (!(std::abs(turning[i] - angle) <= kMeetSettled) || turning[i] * angle <= 0) return false;
  }
  return true;
}

// The residual's norm; infinite where a fold was not measured.
double residualNorm(const MeetGroup& group, const Eigen::VectorXd& turning) {
  const double norm = (turning - group.angles).norm();
  return std::isnan(norm) ? std::numeric_limits<double>::infinity() : norm;
}

// Damped Newton from the scales the sheet is folded at (measured as `turning`), up to
// kMeetIterations steps. Leaves the sheet folded at the best scales reached; `settled` tells
// whether every fold settled there. False when a solve failed.
bool solveMeetGroup(MeetState& state, const MeetGroup& group, Eigen::VectorXd& turning, bool& settled) {
  const Eigen::Index n = static_cast<Eigen::Index>(group.folds.size());
  Eigen::VectorXd scales = groupScales(state.patch, group);
  Eigen::VectorXd probe(n);
  for (int iteration = 0; iteration < kMeetIterations; ++iteration) {
    const double norm = residualNorm(group, turning);
    if (!std::isfinite(norm) || (turning - group.angles).lpNorm<Eigen::Infinity>() <= kMeetGoal) break;
    Eigen::MatrixXd jacobian(n, n);
    bool measured = true;
    for (Eigen::Index j = 0; j < n && measured; ++j) {
      Eigen::VectorXd shifted = scales;
      shifted[j] += kMeetScaleStep;
      if (!foldGroupAt(state, group, shifted, probe)) return false;
      jacobian.col(j) = (probe - turning) / kMeetScaleStep;
      measured = jacobian.col(j).allFinite();
    }
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(jacobian);
    if (!measured || !lu.isInvertible()) break;
    const Eigen::VectorXd step = lu.solve(group.angles - turning);
    Eigen::VectorXd trial;
    bool accepted = false;
    for (int halving = 0; halving <= kMeetHalvings && !accepted; ++halving) {
      const double t = std::ldexp(1.0, -halving);
      trial = scales + t * step;
      if (!scalesInRange(group, trial)) continue;
      if (!foldGroupAt(state, group, trial, probe)) return false;
      accepted = residualNorm(group, probe) < (1 - 1e-4 * t) * norm;
    }
    if (!accepted) break;
    scales = trial;
    turning = probe;
  }
  // The probes and rejected trials moved the sheet on: back to the scales reached.
  if (!foldGroupAt(state, group, scales, turning)) return false;
  settled = groupSettled(group, turning);
  return true;
}

void reportUnmet(const MeetGroup& group, const Eigen::VectorXd& turning) {
  std::string text = (group.folds.size() > 1 ? "folds " : "fold ") + foldIdList(group.folds, " and ") +
                     (group.folds.size() > 1 ? " cannot reach their angles where they meet:"
                                             : " cannot reach its angle where folds meet:");
  for (size_t i = 0; i < group.folds.size(); ++i) {
    text += i > 0 ? ", " : " ";
    const double degrees = turning[static_cast<Eigen::Index>(i)] * kDegreesPerRadian;
    text += std::isfinite(degrees) ? formatString("fold %d turns %.1f degrees", group.folds[i], degrees)
                                   : formatString("fold %d is not measured", group.folds[i]);
  }
  console().err(text + "\n");
}

// One group: continued from the last scales, then from 1 when that does not settle; the linear
// result, with a message, when neither does. False when a solve failed.
bool meetGroup(MeetState& state, const MeetGroup& group) {
  const Eigen::VectorXd ones = Eigen::VectorXd::Ones(static_cast<Eigen::Index>(group.folds.size()));
  std::vector<Eigen::VectorXd> starts = {groupScales(state.patch, group)};
  if (starts[0] != ones) starts.push_back(ones);
  Eigen::VectorXd turning;
  for (const Eigen::VectorXd& start : starts) {
    bool settled = false;
    if (!foldGroupAt(state, group, start, turning) || !solveMeetGroup(state, group, turning, settled)) return false;
    if (settled) return true;
  }
  if (!foldGroupAt(state, group, ones, turning)) return false;
  reportUnmet(group, turning);
  return true;
}

}  // namespace

std::vector<std::vector<int>> meetingFoldGroups(const CSheetMesh& mesh, int foldCount) {
  // Each fold's group label, merged crossing by crossing; folds are few.
  std::vector<int> label(std::max(foldCount, 0));
  for (int k = 0; k < foldCount; ++k) label[k] = k;
  std::vector<bool> meets(label.size(), false);
  std::vector<int> here, merging;
  for (auto v : mesh.vertices()) {
    if (mesh.vertexFoldId(v) != -2) continue;
    here = foldsMeetingAt(mesh, v.idx());
    here.erase(std::remove_if(here.begin(), here.end(), [&](int fold) { return fold >= foldCount; }), here.end());
    if (here.size() < 2) continue;
    merging.clear();
    for (int fold : here) merging.push_back(label[fold]);
    const int merged = *std::min_element(merging.begin(), merging.end());
    for (int& l : label)
      if (std::find(merging.begin(), merging.end(), l) != merging.end()) l = merged;
    for (int fold : here) meets[fold] = true;
  }
  std::vector<std::vector<int>> groups;
  for (int k = 0; k < foldCount; ++k) {
    if (!meets[k]) continue;
    auto group =
        std::find_if(groups.begin(), groups.end(), [&](const std::vector<int>& g) { return label[g[0]] == label[k]; });
    if (group == groups.end())
      groups.push_back({k});
    else
      group->push_back(k);
  }
  return groups;
}

void prepareMeetScales(SheetPatch& patch, const SheetParams& params) {
  if (!params.meetFoldAngles || !params.trueFoldAngle || !patch.mesh) {
    patch.meetScales.clear();
    return;
  }
  const int folds = static_cast<int>(patch.foldAngles.size());
  std::vector<double> scales(folds, 1.0);
  for (const std::vector<int>& group : meetingFoldGroups(*patch.mesh, folds))
    for (int k : group)
      if (k < static_cast<int>(patch.meetScales.size()) && patch.foldAngles[k] != 0) scales[k] = patch.meetScales[k];
  patch.meetScales = std::move(scales);
}

bool meetFoldAngles(SheetPatch& patch, const SheetParams& params, RefoldAccuracy accuracy) {
  if (!params.meetFoldAngles || !patch.useFoldProfile || params.bftFold || !patch.mesh) return true;
  const int folds = static_cast<int>(patch.foldAngles.size());
  if (static_cast<int>(patch.meetScales.size()) != folds) prepareMeetScales(patch, params);
  std::vector<MeetGroup> groups;
  for (const std::vector<int>& members : meetingFoldGroups(*patch.mesh, folds)) {
    MeetGroup group;
    for (int k : members)
      if (patch.foldAngles[k] != 0) group.folds.push_back(k);
    if (group.folds.empty()) continue;
    group.angles.resize(static_cast<Eigen::Index>(group.folds.size()));
    for (size_t i = 0; i < group.folds.size(); ++i)
      group.angles[static_cast<Eigen::Index>(i)] = patch.foldAngles[group.folds[i]];
    groups.push_back(std::move(group));
  }
  if (groups.empty()) return true;

  const bool postSimulation = params.PostSimulation && params.iter > 0;
  SheetParams probeParams = params;
  probeParams.PostSimulation = 0;
  MeetState state{patch, probeParams, accuracy == RefoldAccuracy::Exact && !postSimulation};
  bool ok = true;
  for (const MeetGroup& group : groups) ok = ok && meetGroup(state, group);
  if (ok && postSimulation) corvane::postSimulation(patch, params);
  return ok;
}

}  // namespace corvane
