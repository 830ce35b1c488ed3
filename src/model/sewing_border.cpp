// The sewing state's border: collecting it from the selected mesh, nearest border vertices and
// seams marked on it.

#include "model/sewing_border.h"

#include <deque>
#include <memory>

#include "mesh/sheet_mesh.h"
#include "model/scene.h"
#include "numerics/console.h"

namespace corvane {

namespace {

// The mesh's boundary loop leaves out the vertex it starts from and numbers the others in walk
// order, against the list's reversed order. Puts the start vertex back at the end of the list and
// renumbers every loop vertex to its list index, so that boundary[borderIndex[v]] == uv(v).
void collectBorder(const CSheetMesh& mesh, Polyline& boundary, std::vector<int>& borderIndex) {
  std::vector<int> walkPositions;
  mesh.boundaryLoop(boundary, walkPositions);
  borderIndex.assign(mesh.n_vertices(), -1);
  const int appended = static_cast<int>(boundary.size()) + 1;
  for (int v = 0; v < static_cast<int>(walkPositions.size()); ++v)
    if (walkPositions[v] == appended - 1) {
      boundary.push_back(mesh.uv(OpenMesh::VertexHandle(v)));
      break;
    }
  const int points = static_cast<int>(boundary.size());
  for (int v = 0; v < static_cast<int>(walkPositions.size()); ++v) {
    const int k = walkPositions[v];
    if (k < 0) continue;
    const int position = k == appended - 1 ? appended - 1 : appended - 2 - k;
    if (position >= 0 && position < points) borderIndex[v] = position;
  }
}

// True when the sewing state and borderIndex were collected from `mesh` as it is now: every
// vertex's border position names a point at the vertex's own uv.
bool borderDescribesMesh(const Scene& scene, const CSheetMesh& mesh) {
  if (!scene.sewing || scene.borderIndex.size() != mesh.n_vertices()) return false;
  const Polyline& boundary = scene.sewing->boundary;
  size_t onBorder = 0;
  for (size_t v = 0; v < scene.borderIndex.size(); ++v) {
    const int position = scene.borderIndex[v];
    if (position < 0) continue;
    if (position >= static_cast<int>(boundary.size()) ||
        boundary[position] != mesh.uv(OpenMesh::VertexHandle(static_cast<int>(v))))
      return false;
    ++onBorder;
  }
  return onBorder == boundary.size();
}

}  // namespace

void rebuildSewing(Scene& scene) {
  scene.sewing.reset();
  scene.borderIndex.clear();
  const CSheetMesh* mesh = selectedMesh(scene);
  if (!mesh) return;
  scene.sewing = std::make_unique<SewingState>();
  collectBorder(*mesh, scene.sewing->boundary, scene.borderIndex);
}

void refreshSewingBoundary(Scene& scene) {
  if (!scene.sewing) {
    rebuildSewing(scene);
    return;
  }
  const CSheetMesh* mesh = selectedMesh(scene);
  if (!mesh) {
    scene.sewing->boundary.clear();
    scene.borderIndex.clear();
    return;
  }
  collectBorder(*mesh, scene.sewing->boundary, scene.borderIndex);
}

int nearestBorderVertex(const Scene& scene, int vertex) {
  const CSheetMesh* mesh = selectedMesh(scene);
  const int vertices = mesh ? static_cast<int>(mesh->n_vertices()) : 0;
  if (vertex < 0 || vertex >= vertices) {
    console().errf("vertex %d is not a vertex of the selected patch\n", vertex);
    return -1;
  }
  if (scene.borderIndex.size() != mesh->n_vertices()) {
    console().err("the sewing border was not collected for the selected patch\n");
    return -1;
  }
  if (scene.borderIndex[vertex] != -1) return vertex;

  std::vector<bool> queued(vertices, false);
  std::deque<int> queue{vertex};
  queued[vertex] = true;
  while (!queue.empty()) {
    const OpenMesh::VertexHandle taken(queue.front());
    queue.pop_front();
    for (OpenMesh::HalfedgeHandle h : mesh->voh_range(taken)) {
      const int neighbour = mesh->to_vertex_handle(h).idx();
      if (scene.borderIndex[neighbour] != -1) return neighbour;
      if (!queued[neighbour]) {
        queued[neighbour] = true;
        queue.push_back(neighbour);
      }
    }
  }
  console().errf("no border vertex can be reached from vertex %d\n", vertex);
  return -1;
}

bool addSeam(Scene& scene, int startA, int endA, bool forwardA, int startB, int endB, bool forwardB) {
  const CSheetMesh* mesh = selectedMesh(scene);
  if (!mesh) {
    console().err("no patch selected\n");
    return false;
  }
  // Positions collected from an earlier mesh would name other points: collect them anew.
  if (!borderDescribesMesh(scene, *mesh)) refreshSewingBoundary(scene);

  int positions[4];
  const int picked[4] = {startA, endA, startB, endB};
  for (int i = 0; i < 4; ++i) {
    const int border = nearestBorderVertex(scene, picked[i]);
    if (border < 0) return false;
    positions[i] = scene.borderIndex[border];
  }
  scene.sewing->seams.push_back({positions[0], positions[1], forwardA, positions[2], positions[3], forwardB});
  console().chatter("border sewing complete...\n");
  return true;
}

}  // namespace corvane
