#pragma once
// The line-integral-convolution (LIC) image of a sheet's fold field as the patch keeps it: a
// 320 x 320 grid over the sheet's padded uv bounding box. computeFieldLic (analysis/field_lic.h)
// fills it.

#include <vector>

#include "numerics/types.h"

namespace corvane {

// The grids of the LIC image, each indexed [x * kSize + y] (x along u, y along v). Pixel (x, y)
// covers the uv box origin + (x, y) * cellSize ... origin + (x + 1, y + 1) * cellSize.
struct FieldLic {
  static constexpr int kSize = 320;
  static constexpr int index(int x, int y) { return x * kSize + y; }

  std::vector<float> licNoise;         // the LIC image, grey values in [0, 1)
  std::vector<Vec2> licVectors;        // field direction per pixel
  std::vector<double> licAngles;       // fold angle per pixel (0 outside the sheet)
  std::vector<unsigned char> inSheet;  // 1 where the pixel's centre lies on the sheet
  std::vector<int> regionStarts;       // filter region of pixel i: regionPixels[regionStarts[i] ..
  std::vector<int> regionPixels;       //   regionStarts[i + 1]), pixel indices
  Vec2 origin = Vec2::Zero();          // uv of the corner of pixel (0, 0)
  Vec2 cellSize = Vec2::Zero();        // uv size of one pixel

  bool empty() const { return licNoise.empty(); }
  // Whether pixel i shows the sheet (the image is drawn there only).
  bool onSheet(int i) const { return i >= 0 && size_t(i) < inSheet.size() && inSheet[i] != 0; }
};

}  // namespace corvane
