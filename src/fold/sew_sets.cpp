#include "fold/sew_sets.h"

namespace corvane {
namespace {

constexpr int kItself = -1;  // a vertex's tie to itself

// The tie between a and c given the ties a-b and b-c. Every tie is its own inverse.
int composeTies(int ab, int bc) {
  if (ab == kItself) return bc;
  if (bc == kItself) return ab;
  if (ab == kFree || bc == kFree) return kFree;
  if (ab == kSameFrame && bc == kSameFrame) return kSameFrame;
  const bool opposite = (ab == kOppoNormal) != (bc == kOppoNormal);
  return opposite ? kOppoNormal : kSameNormal;
}

// Union-find whose links carry the tie of a vertex to its parent.
class TieForest {
 public:
  explicit TieForest(int count) : parent_(count), tie_(count, kItself), size_(count, 1) {
    for (int v = 0; v < count; ++v) parent_[v] = v;
  }

  // The root of v, and v's tie to it; the path is compressed.
  int find(int v, int& tie) {
    path_.clear();
    int root = v;
    while (parent_[root] != root) {
      path_.push_back(root);
      root = parent_[root];
    }
    // From the vertex nearest the root down to v, each takes its tie to the root directly.
    int toRoot = kItself;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
      toRoot = composeTies(tie_[*it], toRoot);
      tie_[*it] = toRoot;
      parent_[*it] = root;
    }
    tie = path_.empty() ? kItself : tie_[v];
    return root;
  }

  void tie(int first, int member, int mode) {
    int firstTie, memberTie;
    const int firstRoot = find(first, firstTie);
    const int memberRoot = find(member, memberTie);
    if (firstRoot == memberRoot) return;
    // The larger set keeps its representative (the first vertex's on equal sizes), which also
    // keeps the trees shallow.
    const int tieOfRoots = composeTies(composeTies(memberTie, mode), firstTie);
    const bool memberSetLarger = size_[memberRoot] > size_[firstRoot];
    const int kept = memberSetLarger ? memberRoot : firstRoot;
    const int joined = memberSetLarger ? firstRoot : memberRoot;
    parent_[joined] = kept;
    tie_[joined] = tieOfRoots;
    size_[kept] += size_[joined];
  }

 private:
  std::vector<int> parent_;
  std::vector<int> tie_;
  std::vector<int> size_;
  std::vector<int> path_;
};

}  // namespace

SewSets mergeSewGroups(int vertexCount, const std::vector<SewGroup>& groups) {
  TieForest forest(vertexCount);
  auto inRange = [vertexCount](int v) { return v >= 0 && v < vertexCount; };
  for (const SewGroup& group : groups) {
    if (group.vertices.empty() || !inRange(group.vertices[0])) continue;
    for (size_t k = 1; k < group.vertices.size(); ++k)
      if (inRange(group.vertices[k])) forest.tie(group.vertices[0], group.vertices[k], group.mode);
  }
  SewSets sets;
  sets.representative.resize(vertexCount);
  sets.mode.resize(vertexCount);
  for (int v = 0; v < vertexCount; ++v) sets.representative[v] = forest.find(v, sets.mode[v]);
  return sets;
}

}  // namespace corvane
