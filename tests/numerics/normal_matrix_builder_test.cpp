#include "numerics/normal_matrix_builder.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

namespace corvane {
namespace {

// Rows of one to four entries over 6 unknowns, with constants for two right-hand sides.
LeastSquaresRows sampleRows(double scale) {
  LeastSquaresRows rows;
  rows.constantCount = 2;
  // Columns within a row are deliberately out of order, as in 2, 1, 4, 0, so the builder can not
  // rely on sorted input.
  const std::vector<std::vector<std::pair<int, double>>> entries = {
      {{0, 1}, {3, -2}}, {{5, 0.5}}, {{2, 1}, {1, 3}, {4, -1}, {0, 2}}, {{3, 1}, {5, 1}}, {{1, -1}, {2, 2}, {4, 1}},
      {{0, 1}}, {{4, 2}, {3, 1}}};
  int r = 0;
  for (const auto& row : entries) {
    for (const auto& [column, value] : row) {
      rows.columns.push_back(column);
      rows.coefficients.push_back(scale * value);
    }
    // Stored after the row's entries, this is where the row ends and the next begins: 2 after the
    // first row, 3 after the second.
    rows.rowStarts.push_back(static_cast<int>(rows.columns.size()));
    rows.constants.push_back(0.5 * r - 1);
    rows.constants.push_back(scale * r);
    ++r;
  }
  return rows;
}

// The same normal equations formed densely: A^T A and -A^T k.
void denseReference(const LeastSquaresRows& rows, int n, Eigen::MatrixXd& normal, Eigen::MatrixXd& rhs) {
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(rows.rowCount(), n);
  Eigen::MatrixXd k(rows.rowCount(), rows.constantCount);
  for (int r = 0; r < rows.rowCount(); ++r) {
    for (int e = rows.rowStarts[r]; e < rows.rowStarts[r + 1]; ++e) a(r, rows.columns[e]) = rows.coefficients[e];
    for (int m = 0; m < rows.constantCount; ++m) k(r, m) = rows.constants[r * rows.constantCount + m];
  }
  normal = a.transpose() * a;
  // The rows stand for A x + k = 0, with the constant on the left, hence the minus sign on this
  // side.
  rhs = -a.transpose() * k;
}

void expectMatches(const NormalMatrixBuilder& builder, const LeastSquaresRows& rows) {
  Eigen::MatrixXd normal, rhs;
  denseReference(rows, builder.size(), normal, rhs);
  Eigen::MatrixXd upper = Eigen::MatrixXd::Zero(builder.size(), builder.size());
  for (int i = 0; i < builder.size(); ++i)
    for (int k = builder.rowStarts()[i]; k < builder.rowStarts()[i + 1]; ++k) {
      const int j = builder.columnIndices()[k];
      // The values are the upper triangle stored by rows, with columns strictly ascending, so a
      // duplicate column fails here too.
      EXPECT_GE(j, i);
      if (k > builder.rowStarts()[i]) EXPECT_GT(j, builder.columnIndices()[k - 1]);
      upper(i, j) = builder.values()[k];
    }
  EXPECT_LT((Eigen::MatrixXd(upper.triangularView<Eigen::Upper>()) - Eigen::MatrixXd(normal.triangularView<Eigen::Upper>())).norm(), 1e-12);
  EXPECT_LT((builder.rhs() - rhs).norm(), 1e-12);
}

TEST(NormalMatrixBuilder, FormsTheNormalEquationsAndRefillsTheSameStructure) {
  NormalMatrixBuilder builder;
  const LeastSquaresRows first = sampleRows(1);
  EXPECT_TRUE(builder.setStructure(6, first));
  builder.fill(first);
  expectMatches(builder, first);

  const LeastSquaresRows second = sampleRows(-2.5);  // same columns, new values
  EXPECT_FALSE(builder.setStructure(6, second));
  builder.fill(second);
  expectMatches(builder, second);

  LeastSquaresRows third = second;  // one column moved: a new structure
  // The first row now couples unknowns 0 and 4 instead of 0 and 3. No other row holds both 0 and
  // 3, so that entry leaves the pattern although the number of coefficients is unchanged.
  third.columns[1] = 4;
  EXPECT_TRUE(builder.setStructure(6, third));
  builder.fill(third);
  expectMatches(builder, third);
}

// An update takes out what the changed rows summed and sums their new values, leaving the rows that
// stayed: after every kind of change it holds the normal equations a fill of the same rows forms.
TEST(NormalMatrixBuilder, AnUpdateOfSomeRowsMatchesAFill) {
  struct Change {
    const char* name;
    int row;               // the row whose coefficients change, or -1
    int constantRow;       // the row whose constants change, or -1
  };
  const Change changes[] = {{"nothing", -1, -1}, {"one row", 2, -1}, {"a constant", -1, 4},
                            {"a row and a constant", 0, 6}, {"a row with a zero constant", 5, -1}};
  NormalMatrixBuilder builder;
  LeastSquaresRows rows = sampleRows(1);
  rows.constants[10] = rows.constants[11] = 0;  // row 5 asks for zero
  ASSERT_TRUE(builder.setStructure(6, rows));
  builder.fill(rows);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    if (change.row >= 0)
      for (int e = rows.rowStarts[change.row]; e < rows.rowStarts[change.row + 1]; ++e) rows.coefficients[e] *= -1.7;
    if (change.constantRow >= 0) rows.constants[change.constantRow * 2 + 1] += 3;
    EXPECT_FALSE(builder.setStructure(6, rows));
    builder.update(rows);
    expectMatches(builder, rows);
  }
}

// Without a fill before, or after a new structure, an update fills.
TEST(NormalMatrixBuilder, AnUpdateWithoutAFillBeforeFills) {
  NormalMatrixBuilder builder;
  const LeastSquaresRows rows = sampleRows(2);
  ASSERT_TRUE(builder.setStructure(6, rows));
  builder.update(rows);
  expectMatches(builder, rows);

  LeastSquaresRows moved = rows;
  moved.columns[1] = 4;
  ASSERT_TRUE(builder.setStructure(6, moved));
  builder.update(moved);
  expectMatches(builder, moved);
}

}  // namespace
}  // namespace corvane
