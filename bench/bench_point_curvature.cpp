// Point-cloud curvature: our weighted local quadratic fit against CGAL's Monge jet fitting (degree
// 2) on the same k = 28 neighbourhoods of 100,000 points: a sampled cylinder (curvatures 1/r and 0,
// least curvature along the axis), a sampled sphere (1/r both ways) and a noisy height field whose
// curvatures are known in closed form. The counters give the agreement with the true surface: the
// median and 95th-percentile angle between the direction of least curvature and the true one (where
// the true curvatures differ enough for that direction to exist), and the median relative error of
// the curvature of larger magnitude. "fit" benchmarks time the fits alone on neighbourhoods found
// beforehand; BM_AnalyseCurvature times the whole analysis (tree, search and fits).

#include <CGAL/Monge_via_jet_fitting.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <vector>

#include "../tests/mesh/sheet_fixtures.h"
#include "mesh/gauss_curvature.h"
#include "mesh/local_surface_fit.h"
#include "mesh/point_cloud.h"
#include "mesh/point_list_kd_tree.h"
#include "mesh/sheet_curvature.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "sampled_surfaces.h"
#include "silent_console.h"

namespace corvane {
namespace {

constexpr int kNeighbours = 28;
constexpr int kPoints = 100000;

// What a method gives at one point: the curvature of larger magnitude and the direction of the
// smaller one.
struct PointEstimate {
  double kLarge = 0;
  Vec3 dirSmall = Vec3::Zero();
};

// A cloud with the truth at every point (kLarge exact, dirSmall zero where it is not defined).
struct TestCloud {
  std::vector<Vec3> points;
  std::vector<PointEstimate> truth;
  std::vector<std::vector<size_t>> neighbours;  // k nearest, the point itself first
  double radius = 0;                            // the analysis' weight length: 0.05 x box diagonal
};

void findNeighbours(TestCloud& cloud) {
  const PointListKdTree<Vec3> index(&cloud.points);
  std::vector<double> distances(kNeighbours);
  cloud.neighbours.assign(cloud.points.size(), std::vector<size_t>(kNeighbours));
  for (size_t i = 0; i < cloud.points.size(); ++i)
    index.tree.knnSearch(cloud.points[i].data(), kNeighbours, cloud.neighbours[i].data(), distances.data());
  Vec3 lo = cloud.points[0], hi = lo;
  for (const Vec3& p : cloud.points) {
    lo = lo.cwiseMin(p);
    hi = hi.cwiseMax(p);
  }
  cloud.radius = 0.05 * (hi - lo).norm();
}

const TestCloud& cylinderCloud() {
  static const TestCloud cloud = [] {
    TestCloud c;
    const Vec3 axis = Vec3(1, 2, 3).normalized();
    c.points = testing::cylinderSamples(1, 400, kPoints / 400, Vec3::Zero(), axis);
    for (size_t i = 0; i < c.points.size(); ++i) c.truth.push_back({1.0, axis});
    findNeighbours(c);
    return c;
  }();
  return cloud;
}

const TestCloud& sphereCloud() {
  static const TestCloud cloud = [] {
    TestCloud c;
    c.points = testing::sphereSamples(1, kPoints, Vec3::Zero());
    for (size_t i = 0; i < c.points.size(); ++i) c.truth.push_back({1.0, Vec3::Zero()});
    findNeighbours(c);
    return c;
  }();
  return cloud;
}

// z = A sin(a x) cos(b y) over [-1, 1]^2 on a 316 x 316 grid, each point moved by up to 1 % of
// the spacing each way (a scanner's noise).
constexpr double kA = 0.2, kFreqX = 3, kFreqY = 2;

PointEstimate heightFieldTruth(double x, double y) {
  const double fx = kA * kFreqX * std::cos(kFreqX * x) * std::cos(kFreqY * y);
  const double fy = -kA * kFreqY * std::sin(kFreqX * x) * std::sin(kFreqY * y);
  const double fxx = -kA * kFreqX * kFreqX * std::sin(kFreqX * x) * std::cos(kFreqY * y);
  const double fxy = -kA * kFreqX * kFreqY * std::cos(kFreqX * x) * std::sin(kFreqY * y);
  const double fyy = -kA * kFreqY * kFreqY * std::sin(kFreqX * x) * std::cos(kFreqY * y);
  Eigen::Matrix2d first, second;
  first << 1 + fx * fx, fx * fy, fx * fy, 1 + fy * fy;
  second << fxx, fxy, fxy, fyy;
  second /= std::sqrt(1 + fx * fx + fy * fy);
  const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::Matrix2d> forms(second, first);
  const Eigen::Vector2d k = forms.eigenvalues();
  const int large = std::abs(k[1]) >= std::abs(k[0]) ? 1 : 0;
  PointEstimate truth;
  truth.kLarge = std::abs(k[large]);
  // The direction of least curvature exists where the two magnitudes differ clearly.
  if (std::abs(std::abs(k[0]) - std::abs(k[1])) > 0.2 * truth.kLarge && truth.kLarge > 0.1) {
    const Eigen::Vector2d v = forms.eigenvectors().col(1 - large);
    truth.dirSmall = (v.x() * Vec3(1, 0, fx) + v.y() * Vec3(0, 1, fy)).normalized();
  }
  return truth;
}

const TestCloud& noisyCloud() {
  static const TestCloud cloud = [] {
    TestCloud c;
    const int side = 316;
    const double spacing = 2.0 / (side - 1);
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const double x = -1 + i * spacing, y = -1 + j * spacing;
        c.points.emplace_back(x, y, kA * std::sin(kFreqX * x) * std::cos(kFreqY * y));
        c.truth.push_back(heightFieldTruth(x, y));
      }
    testing::addNoise(c.points, 0.01 * spacing);
    findNeighbours(c);
    return c;
  }();
  return cloud;
}

const TestCloud& cloudFor(int which) {
  switch (which) {
    case 0:
      return cylinderCloud();
    case 1:
      return sphereCloud();
    default:
      return noisyCloud();
  }
}

const char* cloudName(int which) { return which == 0 ? "cylinder" : which == 1 ? "sphere" : "noisy"; }

// Only points whose neighbourhood is not cut by the sample's border count.
bool isInner(const TestCloud& cloud, int which, size_t i) {
  const Vec3& p = cloud.points[i];
  if (which == 0) return std::abs(p.dot(Vec3(1, 2, 3).normalized())) < 1.5;
  if (which == 2) return std::abs(p.x()) < 0.9 && std::abs(p.y()) < 0.9;
  return true;
}

double percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * values.size()));
  std::nth_element(values.begin(), values.begin() + at, values.end());
  return values[at];
}

void reportAgreement(benchmark::State& state, const TestCloud& cloud, int which,
                     const std::vector<PointEstimate>& estimates) {
  std::vector<double> angles, errors;
  for (size_t i = 0; i < cloud.points.size(); ++i) {
    if (!isInner(cloud, which, i)) continue;
    const PointEstimate& truth = cloud.truth[i];
    errors.push_back(std::abs(std::abs(estimates[i].kLarge) - truth.kLarge) / std::max(truth.kLarge, 1e-12));
    if (truth.dirSmall != Vec3::Zero())
      angles.push_back(estimates[i].dirSmall == Vec3::Zero()
                           ? 90.0
                           : testing::angleBetweenLines(estimates[i].dirSmall, truth.dirSmall) * 180 / M_PI);
  }
  state.counters["dir_median_deg"] = percentile(angles, 0.5);
  state.counters["dir_p95_deg"] = percentile(angles, 0.95);
  state.counters["k_median_rel_err"] = percentile(errors, 0.5);
  state.counters["k_p95_rel_err"] = percentile(errors, 0.95);
  state.SetLabel(cloudName(which));
}

void BM_OurFit(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  SilentConsole silent;
  std::vector<PointEstimate> estimates(cloud.points.size());
  std::vector<Vec3> neighbourhood(kNeighbours);
  LocalSurfaceFitter fitter;
  for (auto _ : state) {
    for (size_t i = 0; i < cloud.points.size(); ++i) {
      for (int j = 0; j < kNeighbours; ++j) neighbourhood[j] = cloud.points[cloud.neighbours[i][j]];
      fitter.fit(cloud.points[i], neighbourhood, cloud.radius);
      const CCurvature k = fitter.principalCurvatures();
      estimates[i] = {k.k1, k.d2};
    }
    benchmark::DoNotOptimize(estimates.data());
  }
  reportAgreement(state, cloud, which, estimates);
}
BENCHMARK(BM_OurFit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CgalMongeJetFit(benchmark::State& state) {
  using Kernel = CGAL::Simple_cartesian<double>;
  using Monge = CGAL::Monge_via_jet_fitting<Kernel>;
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  std::vector<PointEstimate> estimates(cloud.points.size());
  std::vector<Kernel::Point_3> neighbourhood(kNeighbours);
  Monge monge;
  for (auto _ : state) {
    for (size_t i = 0; i < cloud.points.size(); ++i) {
      for (int j = 0; j < kNeighbours; ++j) {
        const Vec3& p = cloud.points[cloud.neighbours[i][j]];
        neighbourhood[j] = Kernel::Point_3(p.x(), p.y(), p.z());
      }
      const Monge::Monge_form form = monge(neighbourhood.begin(), neighbourhood.end(), 2, 2);
      const double kMax = form.principal_curvatures(0), kMin = form.principal_curvatures(1);
      const auto dMax = form.maximal_principal_direction(), dMin = form.minimal_principal_direction();
      const bool maxIsLarge = std::abs(kMax) >= std::abs(kMin);
      const auto small = maxIsLarge ? dMin : dMax;
      estimates[i] = {maxIsLarge ? kMax : kMin, Vec3(small.x(), small.y(), small.z())};
    }
    benchmark::DoNotOptimize(estimates.data());
  }
  reportAgreement(state, cloud, which, estimates);
}
BENCHMARK(BM_CgalMongeJetFit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole analysis as ImportPts runs it: tree, neighbour search and fits.
void BM_AnalyseCurvature(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  SilentConsole silent;
  PointCloud analysed;
  for (auto _ : state) {
    analysed.setPoints(cloud.points);
    benchmark::DoNotOptimize(analysed.analyseCurvature(kNeighbours));
  }
  std::vector<PointEstimate> estimates(cloud.points.size());
  for (size_t i = 0; i < estimates.size(); ++i) estimates[i] = {analysed.curvMax()[i], analysed.dirMin()[i]};
  reportAgreement(state, cloud, which, estimates);
}
BENCHMARK(BM_AnalyseCurvature)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The extra work the deformation pipeline does for the sheet's curvature records, on a folded sheet
// of 10,201 vertices (a 100 x 100 grid rolled onto a cylinder), beside the Gaussian curvature it
// already computed.
CSheetMesh& rolledSheet10k() {
  static CSheetMesh* sheet = [] {
    SilentConsole silent;
    SheetParams params;
    params.SmoothIter = 0;
    auto* mesh = new CSheetMesh(testing::gridTriangulation(100, 100, 0.01, Vec2(-0.5, -0.5), 0.2), 0.01, params);
    for (auto v : mesh->vertices()) {
      const Vec2 uv = mesh->uv(v);
      mesh->set_point(v, OpenMesh::Vec3d(0.5 * std::sin(uv.x() / 0.5), uv.y(), 0.5 * (1 - std::cos(uv.x() / 0.5))));
    }
    mesh->update_normals();
    return mesh;
  }();
  return *sheet;
}

void BM_SheetPrincipalCurvatures10k(benchmark::State& state) {
  CSheetMesh& sheet = rolledSheet10k();
  for (auto _ : state) updatePrincipalCurvatures(sheet);
  state.counters["vertices"] = static_cast<double>(sheet.n_vertices());
}
BENCHMARK(BM_SheetPrincipalCurvatures10k)->Unit(benchmark::kMillisecond);

void BM_SheetGaussCurvature10k(benchmark::State& state) {
  CSheetMesh& sheet = rolledSheet10k();
  SilentConsole silent;
  for (auto _ : state) updateGaussCurvature(sheet);
}
BENCHMARK(BM_SheetGaussCurvature10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
