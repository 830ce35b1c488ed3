#pragma once
// The base-grid file (".base"): "R C" on the first line, then R x C points "x y z", row by row.

#include <string>

#include "mesh/base_grid.h"
#include "numerics/number_text.h"

namespace corvane {

// Appends the file text of `grid` to `text` (in its digits), C taken from row 0. False, appending
// nothing, when the grid has no rows or a row is shorter than row 0; `text` remembers points that
// are not finite.
bool formatBaseGrid(const BaseGrid& grid, NumberText& text);

// Writes `grid` to `path` (an existing file is replaced only when every write succeeded). False
// without a message when the grid has no rows or a short row; false with "<path>: not written:
// ..." (checkFiniteText) when a point is not finite; prints "Failed to save file to : <path>" and
// returns false when the file cannot be written. Nothing is written on failure.
bool writeBaseGridFile(const BaseGrid& grid, const std::string& path);

// Whether readBaseGrid takes `point`: every coordinate finite and within ±1e15 (text_input.h).
bool isUsableGridPoint(const Vec3& point);

enum class BaseGridRead { Read, Missing, Malformed };

// Reads the base-grid file at `path` into `grid` (any white space between numbers). Missing, without
// a message, when the file does not exist or cannot be opened; Malformed, with "Bad base grid file
// <path>: <why>" on the error stream, when it has fewer than two rows or columns, a number that
// cannot be read or is not finite or beyond ±1e15, or fewer points than its counts promise (and
// with "<path> is not a regular file" for a device, pipe or folder). `grid` is changed only on
// success.
BaseGridRead readBaseGrid(BaseGrid& grid, const std::string& path);

}  // namespace corvane
