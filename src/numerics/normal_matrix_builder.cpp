/*
 * Sums A^T A and -A^T k into a sparse pattern that is worked out beforehand. setStructure has to
 * come first: it finds the pattern and records, for every pair of entries in a row, which element
 * of values_ their product goes to. fill and update then only walk the rows through that table,
 * both by way of addRowProducts. update relies on the copies of the rows that fill leaves, since
 * it must subtract exactly what was added.
 */
#include "numerics/normal_matrix_builder.h"

#include <algorithm>

namespace corvane {
namespace {

// Index of the entry pair (a, b), a <= b, among the k (k + 1) / 2 pairs of a row of k entries.
int pairIndex(int a, int b, int k) { return a * k - a * (a - 1) / 2 + (b - a); }

}  // namespace

bool NormalMatrixBuilder::setStructure(int unknowns, const LeastSquaresRows& rows) {
  // An unchanged structure keeps the sums and the remembered rows too, so update can carry on from
  // them.
  if (unknowns == unknowns_ && rows.rowStarts == structureStarts_ && rows.columns == structureColumns_) return false;
  unknowns_ = unknowns;
  structureStarts_ = rows.rowStarts;
  structureColumns_ = rows.columns;
  const int rowCount = rows.rowCount();

  // Slot offsets of every row's pairs, and the rows (with the entry) that hold each column.
  std::vector<int> pairStarts(rowCount + 1, 0);
  std::vector<int> entriesPerColumn(unknowns + 1, 0);
  for (int r = 0; r < rowCount; ++r) {
    const int k = rows.rowStarts[r + 1] - rows.rowStarts[r];
    // Rows of 3 and 2 entries own 6 and 3 slots, giving starts 0, 6, 9.
    pairStarts[r + 1] = pairStarts[r] + k * (k + 1) / 2;
    // Counts go one place to the right so that the running sum turns them into starts: column
    // counts 2, 1, 3 are held as 0, 2, 1, 3 and become 0, 2, 3, 6.
    for (int e = rows.rowStarts[r]; e < rows.rowStarts[r + 1]; ++e) ++entriesPerColumn[rows.columns[e] + 1];
  }
  for (int c = 0; c < unknowns; ++c) entriesPerColumn[c + 1] += entriesPerColumn[c];
  std::vector<int> entryRows(rows.columns.size()), entryOf(rows.columns.size());
  {
    // A separate cursor per column, because the starts themselves are needed again as loop bounds
    // below.
    std::vector<int> next(entriesPerColumn.begin(), entriesPerColumn.end() - 1);
    for (int r = 0; r < rowCount; ++r)
      for (int e = rows.rowStarts[r]; e < rows.rowStarts[r + 1]; ++e) {
        const int at = next[rows.columns[e]]++;
        entryRows[at] = r;
        entryOf[at] = e;
      }
  }

  slots_.assign(pairStarts[rowCount], -1);
  // With the copies emptied, the next update sees a size mismatch and fills, instead of
  // subtracting products the new values never held.
  filledCoefficients_.clear();
  filledConstants_.clear();
  rowStarts_.assign(1, 0);
  columns_.clear();
  std::vector<int> mark(unknowns, -1), position(unknowns, -1), rowColumns;
  for (int i = 0; i < unknowns; ++i) {
    rowColumns.clear();
    for (int at = entriesPerColumn[i]; at < entriesPerColumn[i + 1]; ++at) {
      const int r = entryRows[at];
      for (int e = rows.rowStarts[r]; e < rows.rowStarts[r + 1]; ++e) {
        const int j = rows.columns[e];
        // Marks hold the unknown that set them, so they need no reset between unknowns; j < i
        // belongs to the lower triangle.
        if (j < i || mark[j] == i) continue;
        mark[j] = i;
        rowColumns.push_back(j);
      }
    }
    // Every j is at least i, so sorting puts the diagonal first. An unknown that no row uses gets
    // an empty row.
    std::sort(rowColumns.begin(), rowColumns.end());
    for (int j : rowColumns) {
      // Positions left from earlier unknowns are stale, but the loop below looks up only columns
      // just placed for i.
      position[j] = static_cast<int>(columns_.size());
      columns_.push_back(j);
    }
    rowStarts_.push_back(static_cast<int>(columns_.size()));
    for (int at = entriesPerColumn[i]; at < entriesPerColumn[i + 1]; ++at) {
      const int r = entryRows[at];
      const int first = rows.rowStarts[r], k = rows.rowStarts[r + 1] - first;
      const int a = entryOf[at] - first;
      for (int b = 0; b < k; ++b) {
        const int j = rows.columns[first + b];
        if (j < i) continue;
        // A row's columns may come in any order, so the pair is ordered by entry while the target
        // is ordered by column. With columns 5, 2 the pair is met at i = 2 as a = 1, b = 0; it is
        // stored under (0, 1) and points to matrix entry (2, 5).
        slots_[pairStarts[r] + pairIndex(std::min(a, b), std::max(a, b), k)] = position[j];
      }
    }
  }
  values_.assign(columns_.size(), 0.0);
  pairStarts_ = std::move(pairStarts);
  return true;
}

namespace {

// Adds sign times the products of row r (k entries from `first`) into values and rhs.
void addRowProducts(const LeastSquaresRows& rows, const double* c, const double* constant, int first, int k,
                    const int* slot, double sign, std::vector<double>& values, Eigen::MatrixXd& rhs) {
  // This walk must match pairIndex: for k = 3 the pairs (0,0), (0,1), (0,2), (1,1), (1,2), (2,2)
  // have indices 0 to 5.
  for (int a = 0; a < k; ++a) {
    const double ca = sign * c[a];
    for (int b = a; b < k; ++b) values[*slot++] += ca * c[b];
  }
  if (std::all_of(constant, constant + rows.constantCount, [](double v) { return v == 0; })) return;
  for (int a = 0; a < k; ++a)
    for (int m = 0; m < rows.constantCount; ++m) rhs(rows.columns[first + a], m) -= sign * c[a] * constant[m];
}

}  // namespace

void NormalMatrixBuilder::update(const LeastSquaresRows& rows) {
  if (!remembersRows_ || filledCoefficients_.size() != rows.coefficients.size() ||
      filledConstants_.size() != rows.constants.size() || rhs_.cols() != rows.constantCount) {
    // Set before fill, which copies the rows only when this flag is on.
    remembersRows_ = true;
    fill(rows);
    return;
  }
  const int constants = rows.constantCount;
  const int rowCount = rows.rowCount();
  for (int r = 0; r < rowCount; ++r) {
    const int first = rows.rowStarts[r], k = rows.rowStarts[r + 1] - first;
    const double* c = rows.coefficients.data() + first;
    double* old = filledCoefficients_.data() + first;
    const double* constant = rows.constants.data() + static_cast<size_t>(r) * constants;
    double* oldConstant = filledConstants_.data() + static_cast<size_t>(r) * constants;
    if (std::equal(c, c + k, old) && std::equal(constant, constant + constants, oldConstant)) continue;
    const int* slot = slots_.data() + pairStarts_[r];
    // The old products must go before the copies are overwritten. A coefficient changing from 2 to
    // 3 adds -4 and then 9 to its diagonal value.
    addRowProducts(rows, old, oldConstant, first, k, slot, -1.0, values_, rhs_);
    addRowProducts(rows, c, constant, first, k, slot, 1.0, values_, rhs_);
    std::copy(c, c + k, old);
    std::copy(constant, constant + constants, oldConstant);
  }
}

void NormalMatrixBuilder::fill(const LeastSquaresRows& rows) {
  // Starting from zero also discards the rounding that earlier updates have built up.
  std::fill(values_.begin(), values_.end(), 0.0);
  const int constants = rows.constantCount;
  rhs_.setZero(unknowns_, constants);
  const int rowCount = rows.rowCount();
  for (int r = 0; r < rowCount; ++r) {
    const int first = rows.rowStarts[r], k = rows.rowStarts[r + 1] - first;
    addRowProducts(rows, rows.coefficients.data() + first, rows.constants.data() + static_cast<size_t>(r) * constants,
                   first, k, slots_.data() + pairStarts_[r], 1.0, values_, rhs_);
  }
  if (!remembersRows_) return;
  filledCoefficients_ = rows.coefficients;
  filledConstants_ = rows.constants;
}

}  // namespace corvane
