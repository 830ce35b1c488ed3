#include "analysis/normal_orientation.h"

#include <cmath>
#include <functional>
#include <queue>

namespace corvane {

namespace {

// A part of the graph faces away from its centroid when the sum of n . (p - c) over its points
// exceeds this share of the sum of |p - c|: a sphere gives 1, a cylinder of moderate length about
// 0.8, a cap of 25 degrees 0.1, a plane or a symmetric saddle 0.
constexpr double kClearlyOutward = 0.05;

// The graph made symmetric over the points that have a normal: the neighbours of point i are
// next[start[i]] ... next[start[i + 1] - 1]. An edge listed from both ends appears twice, which
// costs the tree nothing.
struct Adjacency {
  std::vector<size_t> start;
  std::vector<uint32_t> next;
};

Adjacency symmetricAdjacency(const std::vector<Vec3>& normals, const NeighbourLists& neighbours) {
  const size_t count = normals.size();
  auto joins = [&](size_t i, uint32_t j) {
    return j != NeighbourLists::kNoNeighbour && j != i && j < count && !normals[i].isZero() && !normals[j].isZero();
  };
  auto forEachEdge = [&](auto&& visit) {
    for (size_t i = 0; i < count; ++i)
      for (size_t s = 0; s < neighbours.perPoint; ++s) {
        const uint32_t j = neighbours.indices[i * neighbours.perPoint + s];
        if (joins(i, j)) visit(static_cast<uint32_t>(i), j);
      }
  };
  Adjacency graph;
  graph.start.assign(count + 1, 0);
  forEachEdge([&](uint32_t i, uint32_t j) {
    ++graph.start[i + 1];
    ++graph.start[j + 1];
  });
  for (size_t i = 0; i < count; ++i) graph.start[i + 1] += graph.start[i];
  graph.next.resize(graph.start[count]);
  std::vector<size_t> fill(graph.start.begin(), graph.start.end() - 1);
  forEachEdge([&](uint32_t i, uint32_t j) {
    graph.next[fill[i]++] = j;
    graph.next[fill[j]++] = i;
  });
  return graph;
}

struct Candidate {
  double weight;
  uint32_t point, parent;
  bool operator>(const Candidate& other) const {
    return weight != other.weight ? weight > other.weight : point > other.point;
  }
};

// Grows the minimum spanning tree of the part of the graph that holds `root` (Prim), turning each
// point it reaches to its parent's side unless its own side is given; `members` gets the part's
// points. `cheapest` holds, per point, the lightest edge to the tree seen so far (at first above
// any weight): a point is queued again only when a lighter edge reaches it.
void orientAlongTree(uint32_t root, const Adjacency& graph, const std::vector<char>& given, std::vector<Vec3>& normals,
                     std::vector<char>& reached, std::vector<double>& cheapest, std::vector<uint32_t>& members) {
  members.clear();
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> frontier;
  frontier.push({0, root, root});
  while (!frontier.empty()) {
    const Candidate c = frontier.top();
    frontier.pop();
    if (reached[c.point]) continue;
    reached[c.point] = 1;
    members.push_back(c.point);
    Vec3& n = normals[c.point];
    const bool fixed = !given.empty() && given[c.point];
    if (!fixed && n.dot(normals[c.parent]) < 0) n = -n;
    for (size_t e = graph.start[c.point]; e < graph.start[c.point + 1]; ++e) {
      const uint32_t j = graph.next[e];
      if (reached[j]) continue;
      const double weight = 1 - std::abs(n.dot(normals[j]));
      if (weight >= cheapest[j]) continue;
      cheapest[j] = weight;
      frontier.push({weight, j, c.point});
    }
  }
}

// Turns a part whose side nothing gave to the side its documented rule names (see orientNormals).
void faceAwayOrAlongAxis(const std::vector<uint32_t>& members, const std::vector<Vec3>& points,
                         std::vector<Vec3>& normals) {
  Vec3 centroid = Vec3::Zero();
  for (uint32_t i : members) centroid += points[i];
  centroid /= static_cast<double>(members.size());
  double outward = 0, distance = 0;
  Vec3 meanNormal = Vec3::Zero();
  for (uint32_t i : members) {
    outward += normals[i].dot(points[i] - centroid);
    distance += (points[i] - centroid).norm();
    meanNormal += normals[i];
  }
  bool flip;
  if (std::abs(outward) > kClearlyOutward * distance) {
    flip = outward < 0;
  } else {
    int axis = 0;
    meanNormal.cwiseAbs().maxCoeff(&axis);
    flip = meanNormal[axis] < 0;
  }
  if (flip)
    for (uint32_t i : members) normals[i] = -normals[i];
}

}  // namespace

void orientNormals(const std::vector<Vec3>& points, std::vector<Vec3>& normals, const std::vector<char>& given,
                   const NeighbourLists& neighbours) {
  const Adjacency graph = symmetricAdjacency(normals, neighbours);
  const size_t count = normals.size();
  std::vector<char> reached(count, 0);
  std::vector<double> cheapest(count, 2.0);
  std::vector<uint32_t> members;
  // Parts that hold a given side first: their trees start there.
  if (!given.empty())
    for (size_t i = 0; i < count; ++i)
      if (given[i] && !reached[i] && !normals[i].isZero())
        orientAlongTree(static_cast<uint32_t>(i), graph, given, normals, reached, cheapest, members);
  for (size_t i = 0; i < count; ++i)
    if (!reached[i] && !normals[i].isZero()) {
      orientAlongTree(static_cast<uint32_t>(i), graph, given, normals, reached, cheapest, members);
      faceAwayOrAlongAxis(members, points, normals);
    }
}

}  // namespace corvane
