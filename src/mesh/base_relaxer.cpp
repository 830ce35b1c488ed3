/*
 * Shape matching over a mesh: each cluster proposes where its four vertices would lie if it kept
 * its rest shape, and each vertex moves toward the mean of its proposals. The first relax call
 * sets up in a fixed order, since locking replaces masses that the clusters then add up. The steps
 * work on the particles alone, and the mesh points are written once the loop has ended. Particle k
 * stands for mesh vertex k, so vertex indices address particles directly.
 */
#include "mesh/base_relaxer.h"

#include <algorithm>

#include "mesh/sheet_mesh.h"
#include "numerics/best_fit_rotation.h"
#include "numerics/point_hash.h"
#include "numerics/progress.h"
#include "params/sheet_params.h"

namespace corvane {

// A point joins at most one pair: three coincident points 0, 1 and 2 give (0, 1), and 2 stays
// unpaired.
std::vector<std::array<int, 2>> coincidentPairs(const std::vector<Vec3>& points, double distance) {
  std::vector<std::array<int, 2>> pairs;
  PointHash hash(distance);
  for (size_t k = 0; k < points.size(); ++k) hash.insert(points[k], static_cast<int>(k));
  std::vector<char> taken(points.size(), 0);
  std::vector<int> candidates;
  const double squared = distance * distance;
  for (size_t i = 0; i < points.size(); ++i) {
    if (taken[i]) continue;
    candidates.clear();
    hash.candidates(points[i], candidates);
    // Sorted so that the break below stops at the lowest free index, whatever order the hash
    // gives.
    std::sort(candidates.begin(), candidates.end());
    for (int j : candidates) {
      if (j <= static_cast<int>(i) || taken[j] || !((points[i] - points[j]).squaredNorm() < squared)) continue;
      taken[i] = taken[j] = 1;
      pairs.push_back({static_cast<int>(i), j});
      break;
    }
  }
  return pairs;
}

void BaseRelaxer::makeParticles() {
  const CSheetMesh& mesh = *mesh_;
  particles_.assign(mesh.n_vertices(), RelaxParticle());
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    RelaxParticle& p = particles_[v.idx()];
    p.position = toVec3(mesh.point(v));
    p.vertex = v.idx();
    double area = 0;
    for (OpenMesh::FaceHandle f : mesh.vf_range(v)) area += mesh.faceArea(f);
    p.mass = area / 3;
  }
}

void BaseRelaxer::lockCoincidentVertices() {
  std::vector<Vec3> points(particles_.size());
  for (size_t k = 0; k < particles_.size(); ++k) points[k] = particles_[k].position;
  locked_.clear();
  isLocked_.assign(particles_.size(), 0);
  for (const auto& [i, j] : coincidentPairs(points, 0.001 * mesh_->reso)) {
    for (int k : {i, j}) {
      // Replaces the area-based mass, so a locked vertex can dominate its cluster's centre: beside
      // three members of mass 0.01 it carries 1 / 1.03, about 97 percent.
      particles_[k].mass = 1.0;
      isLocked_[k] = 1;
      locked_.push_back(k);
    }
  }
}

void BaseRelaxer::buildClusters() {
  const CSheetMesh& mesh = *mesh_;
  clusters_.clear();
  for (OpenMesh::EdgeHandle e : mesh.edges()) {
    const OpenMesh::HalfedgeHandle h0 = mesh.halfedge_handle(e, 0), h1 = mesh.halfedge_handle(e, 1);
    if (!mesh.face_handle(h0).is_valid() || !mesh.face_handle(h1).is_valid()) continue;
    RelaxCluster cluster;
    cluster.members = {mesh.from_vertex_handle(h0).idx(), mesh.to_vertex_handle(h0).idx(),
                       mesh.to_vertex_handle(mesh.next_halfedge_handle(h0)).idx(),
                       mesh.to_vertex_handle(mesh.next_halfedge_handle(h1)).idx()};
    Vec3 center = Vec3::Zero();
    for (int k : cluster.members) {
      cluster.totalMass += static_cast<float>(particles_[k].mass);
      center += particles_[k].mass * mesh.basePos(OpenMesh::VertexHandle(k));
    }
    // Four members without area (a model's flat or doubled faces) have no centre to match.
    if (!(cluster.totalMass > 0)) continue;
    // Counted only for clusters that are kept, so the division in step matches the number of goals
    // summed.
    for (int k : cluster.members) ++particles_[k].clusterCount;
    center /= cluster.totalMass;
    for (int m = 0; m < 4; ++m)
      cluster.restOffsets[m] = mesh.basePos(OpenMesh::VertexHandle(cluster.members[m])) - center;
    clusters_.push_back(cluster);
  }
  built_ = true;
}

void BaseRelaxer::step(const SheetParams& params) {
  for (RelaxParticle& p : particles_) p.goalSum.setZero();
  // Goals are summed from the positions of the previous step before any particle moves, so the
  // order of the clusters matters only to rounding.
  for (RelaxCluster& cluster : clusters_) {
    Vec3 center = Vec3::Zero();
    for (int k : cluster.members) center += particles_[k].mass * particles_[k].position;
    center /= cluster.totalMass;
    // The fit maps current offsets onto rest offsets; its conjugate maps rest onto current.
    CrossCovariance covariance;
    for (int m = 0; m < 4; ++m) {
      const RelaxParticle& p = particles_[cluster.members[m]];
      covariance.add(p.position - center, cluster.restOffsets[m], p.mass);
    }
    cluster.rotation = bestFitRotation(covariance).conjugate();
    const Eigen::Matrix3d rotation = cluster.rotation.toRotationMatrix();
    for (int m = 0; m < 4; ++m) particles_[cluster.members[m]].goalSum += rotation * cluster.restOffsets[m] + center;
  }
  const Vec3 gravity(0, -params.gravity, 0);
  for (size_t k = 0; k < particles_.size(); ++k) {
    RelaxParticle& p = particles_[k];
    if (p.clusterCount == 0) continue;  // no goal: it keeps its position
    // A locked particle's goal is where it is, taken as it is so that it stays exactly in place.
    const Vec3 goal = isLocked_[k] ? p.position : Vec3(p.goalSum / p.clusterCount);
    // The division by tStep here and the multiplication below cancel, so the pull covers the
    // fraction stiffness of the gap: at 0.5 a particle 2 away from its goal moves 1, plus gravity
    // and leftover velocity. tStep must not be zero.
    p.velocity += params.stiffness * (goal - p.position) / params.tStep + p.mass * params.tStep * gravity;
    p.position += params.tStep * p.velocity;
    p.velocity *= params.speedDamp;
  }
}

void BaseRelaxer::relax(const SheetParams& params) {
  // A later call goes on from the particles' own positions; mesh points changed in between are not
  // read again and are overwritten at the end.
  if (!built_) {
    makeParticles();
    lockCoincidentVertices();
    buildClusters();
  }
  ProgressScope scope("relaxing");
  for (int iteration = 0; iteration < params.iter; ++iteration) {
    // Cancelling ends only the loop; the positions reached so far are still copied to the mesh.
    if (loopCancelled("relaxing", iteration, params.iter)) break;
    step(params);
    progress().step(double(iteration + 1) / params.iter);
  }
  for (RelaxParticle& p : particles_) {
    mesh_->set_point(OpenMesh::VertexHandle(p.vertex),
                     CSheetMesh::Point(p.position.x(), p.position.y(), p.position.z()));
    p.velocity.setZero();
    p.goalSum.setZero();
  }
}

}  // namespace corvane
