#pragma once
// Where every vertex lies across each fold near it: the geometry behind soft folds that turn by a
// profile across their line ("true fold angle"). Fold k turns its neighbourhood by θ_k · Φ(s/σ_k)
// about its direction, s the signed distance across the line in the flat layout, Φ the standard
// normal distribution function and σ_k a third of the fold's width (width 0: a step at the line).
// The coordinates depend on the mesh and the widths only, so an angle drag keeps them.

#include <cstddef>
#include <vector>

#include "numerics/types.h"

namespace corvane {

class SheetPatch;

// σ is a third of a fold's width, so that 99.7 % of its turning lies within the width.
inline constexpr double kFoldWidthInSigmas = 3;
// Φ(-8) is 6e-16: beyond 8 σ a fold's share is 0 or 1 to the last digit.
inline constexpr double kFoldReachInSigmas = 8;
// A signed distance this small is on the line.
inline constexpr double kOnFoldLine = 1e-12;
// Φ(-4) is 3e-5: the measures of folded sheets take a fold's turning as done 4 σ from its line.
inline constexpr double kMeasureReachInSigmas = 4;

// One fold's coordinates at one vertex.
struct FoldCoordinate {
  int fold = -1;
  double across = 0;  // signed distance across the line, along the left normal of `direction`; past an open end,
                      // across the end's straight extension
  double past = 0;    // how far the vertex lies beyond an end of the fold inside the sheet; 0 elsewhere
  Vec2 direction = Vec2::Zero();  // the fold's direction at the nearest line point
};

// An end of a fold that lies inside the sheet, where the fold's turning dies away.
struct FoldEnd {
  int vertex = -1;
  Vec2 outward = Vec2::Zero();  // unit direction from the fold into the sheet beyond the end
};

struct FoldProfile {
  std::vector<double> widths;  // the width factors it was built for, per fold
  size_t vertexCount = 0;
  std::vector<double> sigma;               // per fold: width / 3, 0 for a sharp fold
  std::vector<std::vector<FoldEnd>> ends;  // per fold: its ends inside the sheet
  std::vector<int> start;                  // per vertex + 1: its coordinates are entries[start[v], start[v + 1])
  std::vector<FoldCoordinate> entries;     // by vertex, each vertex's by increasing fold id
};

// Fills patch.foldProfile from the mesh, its fold edges and width factors and the line vertices'
// foldDir: every fold reaches the vertices within 8 σ of its line (its line vertices for a sharp
// fold) and their neighbours. Linear in the reached vertices times the fold's edge count.
void buildFoldProfile(SheetPatch& patch);

// Whether patch.foldProfile was built for the mesh's current vertex count and fold widths.
bool foldProfileCurrent(const SheetPatch& patch);

// Fold `foldId`'s σ: the profile's when it is current, else a third of its width factor (0 below
// 1e-6: sharp). 0 for a fold id the mesh does not have.
double foldSigma(const SheetPatch& patch, int foldId);

// The share of a fold's turning reached at signed distance `across`: Φ(across / sigma), or for
// sigma 0 a step with 1/2 on the line.
double foldPotential(double across, double sigma);

// How much of a fold's turning survives at `past` beyond an end inside the sheet: 1 before the
// end, a Gaussian exp(-past² / 2σ²) after it (a step for a sharp fold).
double foldEndFade(double past, double sigma);

}  // namespace corvane
