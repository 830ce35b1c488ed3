#pragma once
// One frame of a FOLD file (the JSON exchange format of origami software) as plain arrays: what
// the reader checks and hands on, and what the writer fills. Edge assignments are FOLD's letters:
// B border, M mountain, V valley, F flat, U unassigned, C cut, J join.

#include <array>
#include <string>
#include <vector>

#include "numerics/types.h"

namespace corvane {

struct FoldDocument {
  std::vector<Vec3> vertices;             // vertices_coords; z = 0 for 2-D coordinates
  std::vector<std::array<int, 2>> edges;  // edges_vertices
  std::string assignments;                // edges_assignment, one letter per edge
  std::vector<double> foldAngles;         // edges_foldAngle, degrees; empty when the file has none
  std::vector<double> foldWidths;         // edges_corvane:foldWidth (fold-width factors); may be empty
  std::vector<std::vector<int>> faces;    // faces_vertices; may be empty
};

// The most entries the reader takes in one array (vertices, edges or faces).
inline constexpr size_t kMostFoldEntries = 200000;
// The largest FOLD file the reader opens.
inline constexpr size_t kLargestFoldFile = size_t(64) << 20;

// Reads the key frame of the FOLD file at `path` into `out`, checking every field it uses. On any
// fault prints one line naming the file and the field ("PATH: vertices_coords missing",
// "PATH: edges_vertices[3]: index 17 out of range", "PATH: not JSON: ...") and returns false.
// Refused: a file that is not a regular file or is larger than kLargestFoldFile; more than
// kMostFoldEntries entries in an array; numbers that are not finite or beyond ±1e15; coordinates
// off the plane z = 0; an edge with equal ends or given twice; counts of edges_assignment,
// edges_foldAngle and edges_corvane:foldWidth other than the edges'; letters other than FOLD's;
// angles outside [-180, 180] or against their edge's letter (a valley with a negative angle);
// widths outside [0, 1]; faces of fewer than three vertices, with a repeated or unknown vertex, or
// sharing an edge with two other faces.
bool readFoldDocument(const std::string& path, FoldDocument& out);

// The same for FOLD text already in memory; `name` is what the messages call it.
bool parseFoldDocument(const std::string& text, const std::string& name, FoldDocument& out);

}  // namespace corvane
