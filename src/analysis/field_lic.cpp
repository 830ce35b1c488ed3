// The LIC image: sample the field per pixel, fill the directions outside the sheet, collect every
// pixel's filter region along the field, then smear the noise over the regions.

#include "analysis/field_lic.h"

#include <algorithm>
#include <cmath>

#include "analysis/field_rk4.h"
#include "analysis/field_sampling.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/console.h"
#include "numerics/progress.h"
#include "numerics/random.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

constexpr int kSize = FieldLic::kSize;
constexpr int kPixels = kSize * kSize;
constexpr int kFillPasses = 5;
constexpr int kConvolutionPasses = 5;
constexpr int kMaxTraceSteps = 80;
constexpr double kRegionLengthInPixels = 3.1;

// Progress shares of the stages, which the computation reports as it goes.
constexpr double kSampledAt = 0.1, kFilledAt = 0.15, kCollectedAt = 0.8;

// The noise values in the order the pixels take them: the sheet's pixels first, then the others.
class NoiseFeed {
 public:
  explicit NoiseFeed(const std::vector<float>& noise) : noise_(noise) {}
  float next() { return next_ < noise_.size() ? noise_[next_++] : 0.0f; }

 private:
  const std::vector<float>& noise_;
  size_t next_ = 0;
};

// Between steps: true when the caller's progress sink asks the work to stop.
bool stopAsked(double fraction) {
  progress().step(fraction);
  return progress().cancelled();
}

// Field direction, fold angle and noise per pixel centre; marks which pixels lie in the sheet.
// False when stopped.
bool samplePixels(const CSheetMesh& mesh, const SheetPatch& patch, NoiseFeed& noise, FieldLic& lic) {
  std::vector<unsigned char>& inside = lic.inSheet;
  inside.assign(kPixels, 0);
  FieldSample sample;
  for (int x = 0; x < kSize; ++x) {
    if (stopAsked(kSampledAt * x / kSize)) return false;
    for (int y = 0; y < kSize; ++y) {
      const int i = FieldLic::index(x, y);
      const Vec2 centre = lic.origin + Vec2((x + 0.5) * lic.cellSize.x(), (y + 0.5) * lic.cellSize.y());
      if (!sampleFoldField(mesh, patch, centre, Vec2::UnitX(), sample)) {
        lic.licVectors[i] = Vec2::UnitX();
        continue;
      }
      inside[i] = 1;
      lic.licVectors[i] = sample.direction;
      lic.licAngles[i] = sample.angle;
      lic.licNoise[i] = noise.next();
    }
  }
  return true;
}

// Each pass gives every outside pixel the sum of its own and its four neighbours' directions,
// each turned to agree with the running sum, normalised.
void fillOutside(const std::vector<unsigned char>& inside, NoiseFeed& noise, FieldLic& lic) {
  std::vector<Vec2> copy;
  for (int pass = 0; pass < kFillPasses; ++pass) {
    copy = lic.licVectors;
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < kSize; ++y) {
        const int i = FieldLic::index(x, y);
        if (inside[i]) continue;
        Vec2 sum = copy[i];
        auto add = [&](int nx, int ny) {
          if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) return;
          const Vec2& d = copy[FieldLic::index(nx, ny)];
          sum += d.dot(sum) >= 0 ? d : Vec2(-d);
        };
        add(x - 1, y);
        add(x, y - 1);
        add(x + 1, y);
        add(x, y + 1);
        lic.licVectors[i] = normalizedOrZero(sum);
      }
  }
  for (int i = 0; i < kPixels; ++i)
    if (!inside[i]) lic.licNoise[i] = noise.next();
}

// Traces the filter regions through the pixel grid. Steps are Runge-Kutta steps of one pixel
// height in uv; the first stage always uses the starting pixel's direction.
class RegionTracer {
 public:
  explicit RegionTracer(const FieldLic& lic)
      : lic_(lic),
        toPixels_(1 / lic.cellSize.x(), 1 / lic.cellSize.y()),
        h_(lic.cellSize.y()),
        length_(kRegionLengthInPixels * lic.cellSize.y()) {}

  // Appends the region of pixel (x, y) to `pixels`: the pixel, then its forward and backward
  // traces; a trace that takes every step without covering the length empties the region.
  void collect(int x, int y, std::vector<int>& pixels) {
    const size_t start = pixels.size();
    pixels.push_back(FieldLic::index(x, y));
    for (double sign : {1.0, -1.0})
      if (!trace(x, y, sign, pixels)) pixels.resize(start);
  }

 private:
  static int nearest(double c) { return static_cast<int>(std::floor(c + 0.5)); }

  // The direction at the pixel nearest to pixel point q, turned to agree with k1; false off the grid.
  bool directionAt(const Vec2& q, const Vec2& k1, Vec2& d) const {
    const double fx = std::floor(q.x() + 0.5), fy = std::floor(q.y() + 0.5);
    if (!(fx >= 0 && fy >= 0 && fx < kSize && fy < kSize)) return false;
    d = lic_.licVectors[FieldLic::index(static_cast<int>(fx), static_cast<int>(fy))];
    if (d.norm() <= kZeroTolerance)
      d = k1.normalized();
    else if (d.dot(k1) < 0)
      d = -d;
    return true;
  }

  // False when the trace took every step without covering the length.
  bool trace(int x, int y, double sign, std::vector<int>& pixels) const {
    const Vec2 k1 = sign * h_ * lic_.licVectors[FieldLic::index(x, y)];
    if (k1.norm() <= kZeroTolerance * h_) return false;  // no direction: the trace cannot leave the pixel
    Vec2 q(x, y), move;
    const auto pixelDirection = [&](const Vec2& offset, Vec2& d) { return directionAt(q + pixelsOf(offset), k1, d); };
    double traced = 0;
    for (int step = 0; step < kMaxTraceSteps; ++step) {
      if (!rungeKuttaStep(k1, h_, pixelDirection, move)) return true;
      q += pixelsOf(move);
      const int px = nearest(q.x()), py = nearest(q.y());
      if (px < 0 || py < 0 || px >= kSize || py >= kSize) return true;
      pixels.push_back(FieldLic::index(px, py));
      traced += move.norm();
      if (traced >= length_) return true;
    }
    return false;
  }

  Vec2 pixelsOf(const Vec2& uv) const { return uv.cwiseProduct(toPixels_); }

  const FieldLic& lic_;
  Vec2 toPixels_;
  double h_;
  double length_;
};

// False when stopped.
bool collectRegions(FieldLic& lic) {
  RegionTracer tracer(lic);
  lic.regionStarts.assign(kPixels + 1, 0);
  lic.regionPixels.clear();
  lic.regionPixels.reserve(static_cast<size_t>(kPixels) * 9);
  for (int x = 0; x < kSize; ++x) {
    if (stopAsked(kFilledAt + (kCollectedAt - kFilledAt) * x / kSize)) return false;
    for (int y = 0; y < kSize; ++y) {
      tracer.collect(x, y, lic.regionPixels);
      lic.regionStarts[FieldLic::index(x, y) + 1] = static_cast<int>(lic.regionPixels.size());
    }
  }
  return true;
}

// Every pixel becomes the mean of the previous pass over its region; a pixel whose region is
// empty keeps its value.
bool convolve(FieldLic& lic) {
  std::vector<float> copy;
  for (int pass = 0; pass < kConvolutionPasses; ++pass) {
    if (stopAsked(kCollectedAt + (1 - kCollectedAt) * pass / kConvolutionPasses)) return false;
    copy = lic.licNoise;
    for (int i = 0; i < kPixels; ++i) {
      const int begin = lic.regionStarts[i], end = lic.regionStarts[i + 1];
      if (begin == end) continue;
      float sum = 0;
      for (int k = begin; k < end; ++k) sum += copy[lic.regionPixels[k]];
      lic.licNoise[i] = sum / static_cast<float>(end - begin);
    }
  }
  return true;
}

}  // namespace

std::vector<float> drawLicNoise() {
  std::vector<float> noise(kPixels);
  // Below 1 also after rounding to float.
  for (float& value : noise) value = std::min(static_cast<float>(uniformRandom()), std::nextafter(1.0f, 0.0f));
  return noise;
}

bool fieldLicInputValid(const SheetPatch& patch, bool report) {
  const CSheetMesh* mesh = patch.mesh;
  const Vec2 lo = mesh ? Vec2(mesh->bboxMin.head<2>()) : Vec2::Zero();
  const Vec2 cell = mesh ? Vec2((mesh->bboxMax.head<2>() - mesh->bboxMin.head<2>()) / kSize) : Vec2::Zero();
  if (!mesh || mesh->n_faces() == 0 || !(cell.x() > 0 && cell.y() > 0) || !cell.allFinite() || !lo.allFinite()) {
    if (report) console().out("LIC: the patch has no sheet with an area\n");
    return false;
  }
  if (patch.foldDir.size() != mesh->n_vertices() || patch.foldAngle.size() != mesh->n_vertices()) {
    if (report) console().out("LIC: the fold field does not match the sheet\n");
    return false;
  }
  return true;
}

bool computeFieldLicImage(const SheetPatch& patch, const std::vector<float>& noise, FieldLic& lic) {
  if (!fieldLicInputValid(patch, false) || noise.size() != size_t(kPixels)) return false;
  const CSheetMesh& mesh = *patch.mesh;
  ProgressScope progress("LIC image");
  lic = FieldLic();
  lic.origin = mesh.bboxMin.head<2>();
  lic.cellSize = (mesh.bboxMax.head<2>() - mesh.bboxMin.head<2>()) / kSize;
  lic.licNoise.assign(kPixels, 0.0f);
  lic.licVectors.assign(kPixels, Vec2::Zero());
  lic.licAngles.assign(kPixels, 0.0);
  NoiseFeed feed(noise);
  if (!samplePixels(mesh, patch, feed, lic)) return false;
  fillOutside(lic.inSheet, feed, lic);
  console().chatter("cellize vector field complete\n");
  if (!collectRegions(lic)) return false;
  console().chatter("collect filter region complete\n");
  return convolve(lic);
}

bool computeFieldLic(SheetPatch& patch, const std::string& textFile) {
  if (!fieldLicInputValid(patch, true)) return false;
  FieldLic lic;
  if (!computeFieldLicImage(patch, drawLicNoise(), lic)) {
    console().out("LIC image stopped\n");
    return false;
  }
  patch.lic = std::move(lic);
  patch.streamlinesValid = true;
  return textFile.empty() || writeFieldLicText(patch.lic, textFile);
}

}  // namespace corvane
