#pragma once
// Sewn vertices merged into sets: a vertex sewn in several groups (a chain or a cycle of sews) ends
// in one set with everything it is sewn to, whatever order the groups came in.

#include <vector>

#include "fold/sheet_patch.h"

namespace corvane {

// How a sewn vertex is tied to its set's representative (SewGroup::mode, SewSets::mode).
inline constexpr int kFree = 0;        // the position only
inline constexpr int kSameNormal = 1;  // the position and the normal
inline constexpr int kOppoNormal = 2;  // the position and the opposite normal
inline constexpr int kSameFrame = 3;   // the position and the whole frame

struct SewSets {
  // Per vertex: the set's representative (the vertex itself when not sewn).
  std::vector<int> representative;
  // Per vertex: how it is sewn to its representative (0 Free, 1 Same Normal, 2 Oppo Normal,
  // 3 Same Frame), -1 for representatives and unsewn vertices. Along a chain the weaker tie wins
  // (Free shares the position only; two opposite normals make equal ones).
  std::vector<int> mode;
};

// Merges `groups` over `vertexCount` vertices. Within a group every member is tied to the first
// with the group's mode. A group's first vertex represents the set it founds; when two sets join,
// the larger one's representative stays (the first vertex's set's on equal sizes). Members outside
// [0, vertexCount) are skipped; a tie that closes a cycle adds nothing.
SewSets mergeSewGroups(int vertexCount, const std::vector<SewGroup>& groups);

}  // namespace corvane
