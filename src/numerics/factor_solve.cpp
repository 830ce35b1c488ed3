#include "numerics/factor_solve.h"

#include <algorithm>

#include "numerics/parallel_work.h"

namespace corvane {
namespace {

// Factors with fewer entries are solved in one pass: below this a solve takes about a tenth of a
// millisecond, where waking the second core would eat the gain.
constexpr size_t kLeastEntriesToSplit = 100000;
// A split is taken when its cost (the fuller half plus what lies above) is at most this share of
// the whole tree's.
constexpr double kLeastGain = 0.8;
// The largest number of subtrees opened in search of a split.
constexpr int kMostOpenedSubtrees = 400;

// The right-hand sides are kept row by row (C values per unknown) so that every factor entry read
// serves all of them.

// A supernodal factor's arrays: per supernode its first column, the start of its row indices and
// the start of its dense column-major block of values.
struct Supernodes {
  explicit Supernodes(const cholmod_factor& factor)
      : super(static_cast<const int*>(factor.super)),
        pi(static_cast<const int*>(factor.pi)),
        px(static_cast<const int*>(factor.px)),
        rows(static_cast<const int*>(factor.s)) {}
  const int *super, *pi, *px, *rows;
};

// The forward step of supernode s: its columns of L^-1 on y, its updates of the rows below summed
// in `below` (as many rows as the supernode has below its block) and then taken from y.
template <typename Real, int C>
void forwardSupernode(const Supernodes& nodes, const Real* values, int s, double* y, double* below) {
  const int k1 = nodes.super[s], columns = nodes.super[s + 1] - k1;
  const int* rowOf = nodes.rows + nodes.pi[s];
  const int height = nodes.pi[s + 1] - nodes.pi[s], extra = height - columns;
  const Real* block = values + nodes.px[s];
  std::fill(below, below + static_cast<size_t>(extra) * C, 0.0);
  for (int j = 0; j < columns; ++j) {
    const Real* column = block + static_cast<size_t>(j) * height;
    double* yj = y + static_cast<size_t>(k1 + j) * C;
    const double pivot = column[j];
    double v[C];
    for (int m = 0; m < C; ++m) v[m] = yj[m] /= pivot;
    for (int i = j + 1; i < columns; ++i) {
      double* yi = y + static_cast<size_t>(k1 + i) * C;
      const double l = column[i];
      for (int m = 0; m < C; ++m) yi[m] -= l * v[m];
    }
    const Real* tail = column + columns;
    for (int i = 0; i < extra; ++i) {
      const double l = tail[i];
      for (int m = 0; m < C; ++m) below[i * C + m] += l * v[m];
    }
  }
  for (int i = 0; i < extra; ++i) {
    double* yi = y + static_cast<size_t>(rowOf[columns + i]) * C;
    for (int m = 0; m < C; ++m) yi[m] -= below[i * C + m];
  }
}

// The backward step of supernode s, reading the rows below it (gathered into `below`).
template <typename Real, int C>
void backwardSupernode(const Supernodes& nodes, const Real* values, int s, double* y, double* below) {
  const int k1 = nodes.super[s], columns = nodes.super[s + 1] - k1;
  const int* rowOf = nodes.rows + nodes.pi[s];
  const int height = nodes.pi[s + 1] - nodes.pi[s], extra = height - columns;
  const Real* block = values + nodes.px[s];
  for (int i = 0; i < extra; ++i) {
    const double* yi = y + static_cast<size_t>(rowOf[columns + i]) * C;
    for (int m = 0; m < C; ++m) below[i * C + m] = yi[m];
  }
  for (int j = columns - 1; j >= 0; --j) {
    const Real* column = block + static_cast<size_t>(j) * height;
    double* yj = y + static_cast<size_t>(k1 + j) * C;
    double sum[C];
    for (int m = 0; m < C; ++m) sum[m] = yj[m];
    for (int i = j + 1; i < columns; ++i) {
      const double* yi = y + static_cast<size_t>(k1 + i) * C;
      const double l = column[i];
      for (int m = 0; m < C; ++m) sum[m] -= l * yi[m];
    }
    const Real* tail = column + columns;
    for (int i = 0; i < extra; ++i) {
      const double l = tail[i];
      for (int m = 0; m < C; ++m) sum[m] -= l * below[i * C + m];
    }
    const double pivot = column[j];
    for (int m = 0; m < C; ++m) yj[m] = sum[m] / pivot;
  }
}

// Forward and backward over every supernode, or over the two halves of the split side by side. In
// the forward step each half's supernodes update only their own rows and those above both halves;
// the second half sums into a copy of its rows and zeros for the rows above, added afterwards, so
// that the halves never write the same entry. In the backward step the halves only read above.
template <typename Real, int C>
void supernodalSolve(const cholmod_factor& factor, const Real* values, double* y, double* below[2], double* second,
                     const FactorSolveWork& work) {
  const Supernodes nodes(factor);
  const int count = static_cast<int>(factor.nsuper);
  if (!work.split) {
    for (int s = 0; s < count; ++s) forwardSupernode<Real, C>(nodes, values, s, y, below[0]);
    for (int s = count; s-- > 0;) backwardSupernode<Real, C>(nodes, values, s, y, below[0]);
    return;
  }
  auto rows = [](double* data, const std::pair<int, int>& columns) {
    return std::pair(data + static_cast<size_t>(columns.first) * C, data + static_cast<size_t>(columns.second) * C);
  };
  runPieces(2, [&](int half) {
    double* target = half == 0 ? y : second;
    if (half == 1) {
      for (const auto& columns : work.halves[1].columns)
        std::copy(rows(y, columns).first, rows(y, columns).second, rows(second, columns).first);
      for (const auto& columns : work.aboveColumns)
        std::fill(rows(second, columns).first, rows(second, columns).second, 0.0);
    }
    for (const auto& [first, last] : work.halves[half].subtrees)
      for (int s = first; s <= last; ++s) forwardSupernode<Real, C>(nodes, values, s, target, below[half]);
  });
  for (const auto& columns : work.halves[1].columns)
    std::copy(rows(second, columns).first, rows(second, columns).second, rows(y, columns).first);
  for (const auto& columns : work.aboveColumns) {
    const auto [from, end] = rows(second, columns);
    double* to = rows(y, columns).first;
    for (const double* v = from; v != end; ++v, ++to) *to += *v;
  }
  for (int s : work.above) forwardSupernode<Real, C>(nodes, values, s, y, below[0]);
  for (auto s = work.above.rbegin(); s != work.above.rend(); ++s)
    backwardSupernode<Real, C>(nodes, values, *s, y, below[0]);
  runPieces(2, [&](int half) {
    const auto& subtrees = work.halves[half].subtrees;
    for (auto tree = subtrees.rbegin(); tree != subtrees.rend(); ++tree)
      for (int s = tree->second; s >= tree->first; --s) backwardSupernode<Real, C>(nodes, values, s, y, below[half]);
  });
}

// Splits the supernodal elimination tree into two sets of whole subtrees of about equal size and
// the supernodes above them, in the cost measure of a solve (entries read, the two halves at once):
// the largest subtree is opened again and again (its root goes above, its children become
// subtrees) and the cheapest split seen is kept. No split for small factors, where waking a second core costs more, or where the
// supernodes are not numbered in postorder (CHOLMOD's analysis gives that order).
void planSplit(const cholmod_factor& factor, FactorSolveWork& work) {
  work.planned = true;
  work.split = false;
  work.above.clear();
  work.aboveColumns.clear();
  for (auto& half : work.halves) half.subtrees.clear(), half.columns.clear();
  if (!factor.is_super || factor.xsize < kLeastEntriesToSplit) return;
  const Supernodes nodes(factor);
  const int count = static_cast<int>(factor.nsuper);
  std::vector<int> superOf(factor.n), parent(count, -1), first(count), size(count, 1);
  std::vector<double> own(count), subtree(count);
  for (int s = 0; s < count; ++s) {
    for (int k = nodes.super[s]; k < nodes.super[s + 1]; ++k) superOf[k] = s;
    first[s] = s;
  }
  std::vector<std::vector<int>> children(count);
  std::vector<int> roots;
  for (int s = 0; s < count; ++s) {
    const int columns = nodes.super[s + 1] - nodes.super[s], height = nodes.pi[s + 1] - nodes.pi[s];
    own[s] = static_cast<double>(columns) * height;
    subtree[s] += own[s];
    if (height > columns) parent[s] = superOf[nodes.rows[nodes.pi[s] + columns]];
    if (parent[s] <= s && parent[s] != -1) return;
    if (parent[s] == -1) {
      roots.push_back(s);
      continue;
    }
    children[parent[s]].push_back(s);
    first[parent[s]] = std::min(first[parent[s]], first[s]);
    size[parent[s]] += size[s];
    subtree[parent[s]] += subtree[s];
  }
  for (int s = 0; s < count; ++s)
    if (size[s] != s - first[s] + 1) return;

  double total = 0;
  for (int r : roots) total += subtree[r];
  // Greedy bins, largest subtree first: the cost is the fuller bin plus what lies above.
  auto binned = [&](std::vector<int> trees, std::vector<int>* bins) {
    std::sort(trees.begin(), trees.end(),
              [&](int a, int b) { return subtree[a] > subtree[b] || (subtree[a] == subtree[b] && a < b); });
    double load[2] = {0, 0};
    for (int t : trees) {
      const int bin = load[1] < load[0] ? 1 : 0;
      load[bin] += subtree[t];
      if (bins) bins[bin].push_back(t);
    }
    return std::max(load[0], load[1]);
  };
  std::vector<int> trees = roots, above, bestTrees = roots, bestAbove;
  double aboveCost = 0, bestCost = binned(trees, nullptr);
  for (int opened = 0; opened < kMostOpenedSubtrees && !trees.empty(); ++opened) {
    const auto largest =
        std::max_element(trees.begin(), trees.end(), [&](int a, int b) { return subtree[a] < subtree[b]; });
    const int root = *largest;
    trees.erase(largest);
    trees.insert(trees.end(), children[root].begin(), children[root].end());
    above.push_back(root);
    aboveCost += own[root];
    if (aboveCost >= bestCost) break;
    const double cost = aboveCost + binned(trees, nullptr);
    if (cost < bestCost) bestCost = cost, bestTrees = trees, bestAbove = above;
  }
  if (bestCost > kLeastGain * total) return;
  std::vector<int> bins[2];
  binned(bestTrees, bins);
  for (int half = 0; half < 2; ++half) {
    std::sort(bins[half].begin(), bins[half].end());
    for (int t : bins[half]) {
      work.halves[half].subtrees.emplace_back(first[t], t);
      work.halves[half].columns.emplace_back(nodes.super[first[t]], nodes.super[t + 1]);
    }
  }
  std::sort(bestAbove.begin(), bestAbove.end());
  work.above = bestAbove;
  for (int s : bestAbove) work.aboveColumns.emplace_back(nodes.super[s], nodes.super[s + 1]);
  work.split = true;
}

template <typename Real, int C>
void simplicialForward(const cholmod_factor& factor, const Real* values, double* y) {
  const int* p = static_cast<const int*>(factor.p);
  const int* rows = static_cast<const int*>(factor.i);
  const int* nz = static_cast<const int*>(factor.nz);
  for (size_t j = 0; j < factor.n; ++j) {
    double* yj = y + j * C;
    const int first = p[j], end = first + nz[j];
    const double pivot = values[first];
    double v[C];
    for (int m = 0; m < C; ++m) v[m] = yj[m] /= pivot;
    for (int k = first + 1; k < end; ++k) {
      double* yi = y + static_cast<size_t>(rows[k]) * C;
      const double l = values[k];
      for (int m = 0; m < C; ++m) yi[m] -= l * v[m];
    }
  }
}

template <typename Real, int C>
void simplicialBackward(const cholmod_factor& factor, const Real* values, double* y) {
  const int* p = static_cast<const int*>(factor.p);
  const int* rows = static_cast<const int*>(factor.i);
  const int* nz = static_cast<const int*>(factor.nz);
  for (size_t j = factor.n; j-- > 0;) {
    double* yj = y + j * C;
    const int first = p[j], end = first + nz[j];
    double sum[C];
    for (int m = 0; m < C; ++m) sum[m] = yj[m];
    for (int k = first + 1; k < end; ++k) {
      const double* yi = y + static_cast<size_t>(rows[k]) * C;
      const double l = values[k];
      for (int m = 0; m < C; ++m) sum[m] -= l * yi[m];
    }
    const double pivot = values[first];
    for (int m = 0; m < C; ++m) yj[m] = sum[m] / pivot;
  }
}

template <typename Real, int C>
void solveColumns(const cholmod_factor& factor, const Real* values, const double* b, double* x, FactorSolveWork& work) {
  const size_t n = factor.n;
  const int* perm = static_cast<const int*>(factor.Perm);
  size_t widest = 0;
  if (factor.is_super) {
    const int* super = static_cast<const int*>(factor.super);
    const int* pi = static_cast<const int*>(factor.pi);
    for (size_t s = 0; s < factor.nsuper; ++s)
      widest = std::max(widest, static_cast<size_t>((pi[s + 1] - pi[s]) - (super[s + 1] - super[s])));
  }
  if (!work.planned) planSplit(factor, work);
  const size_t second = work.split ? n * C : 0;
  work.values.resize(n * C + second + 2 * widest * C);
  double* y = work.values.data();
  double* below[2] = {y + n * C + second, y + n * C + second + widest * C};
  for (size_t k = 0; k < n; ++k)
    for (int m = 0; m < C; ++m) y[k * C + m] = b[m * n + static_cast<size_t>(perm[k])];
  if (factor.is_super) {
    supernodalSolve<Real, C>(factor, values, y, below, y + n * C, work);
  } else {
    simplicialForward<Real, C>(factor, values, y);
    simplicialBackward<Real, C>(factor, values, y);
  }
  for (size_t k = 0; k < n; ++k)
    for (int m = 0; m < C; ++m) x[m * n + static_cast<size_t>(perm[k])] = y[k * C + m];
}

template <typename Real>
void solveAny(const cholmod_factor& factor, const Real* values, const double* b, double* x, int columns,
              FactorSolveWork& work) {
  switch (columns) {
    case 1:
      return solveColumns<Real, 1>(factor, values, b, x, work);
    case 2:
      return solveColumns<Real, 2>(factor, values, b, x, work);
    case 3:
      return solveColumns<Real, 3>(factor, values, b, x, work);
    case 4:
      return solveColumns<Real, 4>(factor, values, b, x, work);
    default:
      return;
  }
}

}  // namespace

bool canSolveWithFactor(const cholmod_factor& factor) {
  return factor.is_ll && factor.xtype == CHOLMOD_REAL && factor.dtype == CHOLMOD_DOUBLE &&
         factor.itype == CHOLMOD_INT && factor.x != nullptr && factor.Perm != nullptr &&
         (factor.is_super || (factor.p != nullptr && factor.i != nullptr && factor.nz != nullptr));
}

void solveWithFactor(const cholmod_factor& factor, const double* values, const double* b, double* x, int columns,
                     FactorSolveWork& work) {
  solveAny(factor, values, b, x, columns, work);
}

void solveWithFactor(const cholmod_factor& factor, const float* values, const double* b, double* x, int columns,
                     FactorSolveWork& work) {
  solveAny(factor, values, b, x, columns, work);
}

}  // namespace corvane
