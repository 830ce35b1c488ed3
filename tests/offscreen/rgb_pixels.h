#pragma once
// Reading pixels of a rendered picture in tests.

#include <Eigen/Core>
#include <cstdint>

#include "view/canvas.h"

namespace corvane::testing {

// The colour of pixel (x, y), rows from the top.
inline Eigen::Vector3i pixel(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[3 * (size_t(y) * image.width + x)];
  return {p[0], p[1], p[2]};
}

}  // namespace corvane::testing
