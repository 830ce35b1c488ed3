// Point-cloud curvature: our weighted local quadratic fit against CGAL's Monge jet fitting (degree
// 2) on the same k = 28 neighbourhoods.
//
// Synthetic clouds of 100,000 points: a sampled cylinder (curvatures 1/r and 0, least curvature
// along the axis), a sampled sphere (1/r both ways) and a noisy height field whose curvatures are
// known in closed form. The counters give the agreement with the true surface: the median and
// 95th-percentile angle between the direction of least curvature and the true one (where the true
// curvatures differ enough for that direction to exist), and the median relative error of the
// curvature of larger magnitude.
//
// Real scans from CGAL's data (scripts/cgal-scans.sh extracts them; CORVANE_SCAN_DIR names their
// folder, build/cgal-scans under the working folder by default, and the scan benchmarks are skipped
// without them): kitten.xyz, 5,210 points of a scanned kitten, and building.ply, 100,000 points of
// a building whose walls are sampled with noise about as large as the point spacing, both with a
// normal at every point. A scan has no known curvature, so the "Scan" counters give the agreement
// of the two methods with each other (directions of least curvature and larger curvature
// magnitudes) and of each method's fitted normal with the file's.
//
// "Fit" benchmarks time the fits alone on neighbourhoods found beforehand; the "AnalyseCurvature"
// ones time the whole analysis (tree, search and fits).

#include <CGAL/Monge_via_jet_fitting.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/mesh/sheet_fixtures.h"
#include "mesh/gauss_curvature.h"
#include "mesh/local_surface_fit.h"
#include "analysis/point_cloud.h"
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
// smaller one; for the fits also the smaller curvature and the fitted surface's normal.
struct PointEstimate {
  double kLarge = 0;
  Vec3 dirSmall = Vec3::Zero();
  double kSmall = 0;
  Vec3 normal = Vec3::Zero();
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

// The angle between the lines along `a` and `b`; 90 degrees when the estimate `a` gives none (zero).
double degreesBetweenLines(const Vec3& a, const Vec3& b) {
  return a == Vec3::Zero() ? 90.0 : testing::angleBetweenLines(a, b) * 180 / M_PI;
}

void reportAgreement(benchmark::State& state, const TestCloud& cloud, int which,
                     const std::vector<PointEstimate>& estimates) {
  std::vector<double> angles, errors;
  for (size_t i = 0; i < cloud.points.size(); ++i) {
    if (!isInner(cloud, which, i)) continue;
    const PointEstimate& truth = cloud.truth[i];
    errors.push_back(std::abs(std::abs(estimates[i].kLarge) - truth.kLarge) / std::max(truth.kLarge, 1e-12));
    if (truth.dirSmall != Vec3::Zero()) angles.push_back(degreesBetweenLines(estimates[i].dirSmall, truth.dirSmall));
  }
  state.counters["dir_median_deg"] = percentile(angles, 0.5);
  state.counters["dir_p95_deg"] = percentile(angles, 0.95);
  state.counters["k_median_rel_err"] = percentile(errors, 0.5);
  state.counters["k_p95_rel_err"] = percentile(errors, 0.95);
  state.SetLabel(cloudName(which));
}

// Our fit on every neighbourhood of `cloud`.
void fitOurs(const TestCloud& cloud, std::vector<PointEstimate>& estimates) {
  std::vector<Vec3> neighbourhood(kNeighbours);
  LocalSurfaceFitter fitter;
  for (size_t i = 0; i < cloud.points.size(); ++i) {
    for (int j = 0; j < kNeighbours; ++j) neighbourhood[j] = cloud.points[cloud.neighbours[i][j]];
    fitter.fit(cloud.points[i], neighbourhood, cloud.radius);
    const CCurvature k = fitter.principalCurvatures();
    estimates[i] = {k.k1, k.d2, k.k2, fitter.normal};
  }
}

// CGAL's Monge jet fitting (degree 2, Monge form of degree 2) on every neighbourhood of `cloud`; the
// first point of a neighbourhood, the point itself, is where the form is taken.
void fitCgal(const TestCloud& cloud, std::vector<PointEstimate>& estimates) {
  using Kernel = CGAL::Simple_cartesian<double>;
  using Monge = CGAL::Monge_via_jet_fitting<Kernel>;
  std::vector<Kernel::Point_3> neighbourhood(kNeighbours);
  Monge monge;
  for (size_t i = 0; i < cloud.points.size(); ++i) {
    for (int j = 0; j < kNeighbours; ++j) {
      const Vec3& p = cloud.points[cloud.neighbours[i][j]];
      neighbourhood[j] = Kernel::Point_3(p.x(), p.y(), p.z());
    }
    const Monge::Monge_form form = monge(neighbourhood.begin(), neighbourhood.end(), 2, 2);
    const double kMax = form.principal_curvatures(0), kMin = form.principal_curvatures(1);
    const auto dMax = form.maximal_principal_direction(), dMin = form.minimal_principal_direction();
    const auto n = form.normal_direction();
    const bool maxIsLarge = std::abs(kMax) >= std::abs(kMin);
    const auto small = maxIsLarge ? dMin : dMax;
    estimates[i] = {maxIsLarge ? kMax : kMin, Vec3(small.x(), small.y(), small.z()), maxIsLarge ? kMin : kMax,
                    Vec3(n.x(), n.y(), n.z())};
  }
}

using FitMethod = void (*)(const TestCloud&, std::vector<PointEstimate>&);

// Times `method` on the neighbourhoods found beforehand.
std::vector<PointEstimate> timeFits(benchmark::State& state, const TestCloud& cloud, FitMethod method) {
  SilentConsole silent;
  std::vector<PointEstimate> estimates(cloud.points.size());
  for (auto _ : state) {
    method(cloud, estimates);
    benchmark::DoNotOptimize(estimates.data());
  }
  return estimates;
}

void BM_OurFit(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  reportAgreement(state, cloud, which, timeFits(state, cloud, fitOurs));
}
BENCHMARK(BM_OurFit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CgalMongeJetFit(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  reportAgreement(state, cloud, which, timeFits(state, cloud, fitCgal));
}
BENCHMARK(BM_CgalMongeJetFit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times the whole analysis as ImportPts runs it: tree, neighbour search, fits and the orientation
// of the normals. Returns the analysis' estimates.
std::vector<PointEstimate> timeAnalysis(benchmark::State& state, const std::vector<Vec3>& points) {
  SilentConsole silent;
  PointCloud analysed;
  for (auto _ : state) {
    analysed.setPoints(points);
    benchmark::DoNotOptimize(analysed.analyseCurvature(kNeighbours));
  }
  std::vector<PointEstimate> estimates(points.size());
  for (size_t i = 0; i < estimates.size(); ++i)
    estimates[i] = {analysed.curvMax()[i], analysed.dirMin()[i], analysed.curvMin()[i], analysed.normals()[i]};
  return estimates;
}

void BM_AnalyseCurvature(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TestCloud& cloud = cloudFor(which);
  reportAgreement(state, cloud, which, timeAnalysis(state, cloud.points));
}
BENCHMARK(BM_AnalyseCurvature)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Real scans from CGAL's data, read from the folder CORVANE_SCAN_DIR names (build/cgal-scans under
// the working folder when unset), where scripts/cgal-scans.sh puts them.
struct ScanCloud {
  TestCloud cloud;            // no truth
  std::vector<Vec3> normals;  // as stored in the file, one per point
  std::string error;          // why the scan is not there; empty when it is
};

// Numbers 4 to 6 of every line that starts with six numbers: the normals of the "x y z nx ny nz ..."
// lines of an .xyz file or of an ASCII PLY's vertices (the PLY header's lines start with words).
std::vector<Vec3> readNormals(const std::string& path) {
  std::ifstream in(path);
  std::vector<Vec3> normals;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    double x, y, z, nx, ny, nz;
    if (numbers >> x >> y >> z >> nx >> ny >> nz) normals.emplace_back(nx, ny, nz);
  }
  return normals;
}

// The points as ImportPts reads them (PointCloud::readPoints skips the PLY header's lines), the
// file's normals beside them and the neighbourhoods.
ScanCloud readScan(const char* file) {
  ScanCloud scan;
  const char* folder = std::getenv("CORVANE_SCAN_DIR");
  const std::string named = folder && *folder ? folder : "";
  const std::string path = (named.empty() ? "build/cgal-scans" : named) + "/" + file;
  if (!std::filesystem::is_regular_file(path)) {
    scan.error = path + " is missing: run scripts/cgal-scans.sh" + (named.empty() ? "" : " " + named);
    return scan;
  }
  SilentConsole silent;
  PointCloud read;
  scan.normals = readNormals(path);
  if (!read.readPoints(path) || read.points().size() != scan.normals.size()) {
    scan.error = path + " does not hold one \"x y z nx ny nz\" line per point";
    return scan;
  }
  scan.cloud.points = read.points();
  findNeighbours(scan.cloud);
  return scan;
}

const char* scanName(int which) { return which == 0 ? "kitten" : "building"; }

// 0: kitten.xyz (5,210 points), 1: building.ply (100,000 points).
const ScanCloud& scanFor(int which) {
  if (which == 0) {
    static const ScanCloud kitten = readScan("kitten.xyz");
    return kitten;
  }
  static const ScanCloud building = readScan("building.ply");
  return building;
}

// The scan of the benchmark's argument, or null with the benchmark skipped when it is missing.
const ScanCloud* scanOrSkip(benchmark::State& state) {
  const ScanCloud& scan = scanFor(static_cast<int>(state.range(0)));
  if (scan.error.empty()) return &scan;
  state.SkipWithError(scan.error.c_str());
  return nullptr;
}

// A scan has no known curvature, so a method's direction of least curvature counts as defined where
// the larger curvature magnitude exceeds one over the box diagonal (below that the fit's curvature
// is the scanner's noise on a flat patch, and so is its direction) and the two magnitudes differ by
// more than a fifth of the larger: |k1| - |k2| > 0.2 |k1|.
bool hasDirection(const PointEstimate& e, double floor) {
  const double large = std::abs(e.kLarge);
  return large > floor && large - std::abs(e.kSmall) > 0.2 * large && e.dirSmall != Vec3::Zero();
}

// The counters of a scan for one method's `mine` beside the other method's: the median and 95th
// percentile of the angle between the two directions of least curvature (where both methods define
// one), of the relative difference of the larger curvature magnitudes (where either is curved), and
// of the angle between the method's normal line and the file's; dir_share and k_share are the parts
// of the points those figures cover.
void reportScan(benchmark::State& state, const ScanCloud& scan, const std::vector<PointEstimate>& mine,
                FitMethod other) {
  const TestCloud& cloud = scan.cloud;
  std::vector<PointEstimate> theirs(cloud.points.size());
  other(cloud, theirs);
  const double floor = 0.05 / cloud.radius;  // 1 / box diagonal
  std::vector<double> angles, differences, normals;
  for (size_t i = 0; i < cloud.points.size(); ++i) {
    const PointEstimate &a = mine[i], &b = theirs[i];
    if (hasDirection(a, floor) && hasDirection(b, floor)) angles.push_back(degreesBetweenLines(a.dirSmall, b.dirSmall));
    const double larger = std::max(std::abs(a.kLarge), std::abs(b.kLarge));
    if (larger > floor) differences.push_back(std::abs(std::abs(a.kLarge) - std::abs(b.kLarge)) / larger);
    normals.push_back(degreesBetweenLines(a.normal, scan.normals[i]));
  }
  const double count = static_cast<double>(cloud.points.size());
  state.counters["points"] = count;
  state.counters["dir_median_deg"] = percentile(angles, 0.5);
  state.counters["dir_p95_deg"] = percentile(angles, 0.95);
  state.counters["dir_share"] = angles.size() / count;
  state.counters["k_median_rel_diff"] = percentile(differences, 0.5);
  state.counters["k_p95_rel_diff"] = percentile(differences, 0.95);
  state.counters["k_share"] = differences.size() / count;
  state.counters["normal_median_deg"] = percentile(normals, 0.5);
  state.counters["normal_p95_deg"] = percentile(normals, 0.95);
  state.SetLabel(scanName(static_cast<int>(state.range(0))));
}

void BM_ScanOurFit(benchmark::State& state) {
  if (const ScanCloud* scan = scanOrSkip(state))
    reportScan(state, *scan, timeFits(state, scan->cloud, fitOurs), fitCgal);
}
BENCHMARK(BM_ScanOurFit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScanCgalMongeJetFit(benchmark::State& state) {
  if (const ScanCloud* scan = scanOrSkip(state))
    reportScan(state, *scan, timeFits(state, scan->cloud, fitCgal), fitOurs);
}
BENCHMARK(BM_ScanCgalMongeJetFit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScanAnalyseCurvature(benchmark::State& state) {
  const ScanCloud* scan = scanOrSkip(state);
  if (!scan) return;
  timeAnalysis(state, scan->cloud.points);
  state.counters["points"] = static_cast<double>(scan->cloud.points.size());
  state.SetLabel(scanName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ScanAnalyseCurvature)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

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
