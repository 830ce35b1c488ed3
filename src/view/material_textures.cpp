// Woven cloth, fibrous paper and grained leather, drawn from hashed noise on a torus so that each
// image tiles without a seam.

#include "view/material_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace corvane {

namespace {

// Mixes two coordinates and a seed into 32 bits. Unsigned arithmetic wraps, so equal input gives
// equal output on each run, which keeps the images repeatable. The shifts bring high bits down
// into the low ones that unitHash keeps.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

double unitHash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Keeps 24 bits and divides by their largest value, so both 0 and 1 can occur.
  return (hash(x, y, seed) & 0xffffff) / double(0xffffff);
}

// Smooth noise in [0, 1] with `cells` lattice cells across the image, periodic over the image.
double periodicNoise(double u, double v, int cells, std::uint32_t seed) {
  const double x = u * cells, y = v * cells;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  auto lattice = [&](int i, int j) {
    // Wrapping the lattice index joins the last cell to the first: with 8 cells, i = 8 reads
    // column 0 again. Without it the opposite edges of the image would not match.
    return unitHash(std::uint32_t(((i % cells) + cells) % cells), std::uint32_t(((j % cells) + cells) % cells), seed);
  };
  // The smoothstep weights have zero slope at 0 and 1, so neighbouring cells meet without a
  // visible kink; a fraction of 0.25 becomes about 0.156.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = lattice(x0, y0) * (1 - sx) + lattice(x0 + 1, y0) * sx;
  const double bottom = lattice(x0, y0 + 1) * (1 - sx) + lattice(x0 + 1, y0 + 1) * sx;
  return top * (1 - sy) + bottom * sy;
}

double fractalNoise(double u, double v, int cells, std::uint32_t seed) {
  double sum = 0, weight = 0, amplitude = 1;
  // Each octave doubles the cells and halves the amplitude. The weights 1 + 0.5 + 0.25 + 0.125 add
  // up to 1.875, and dividing by that sum keeps the result in [0, 1]. Cell counts stay whole, so
  // each octave still tiles.
  for (int octave = 0; octave < 4; ++octave, cells *= 2, amplitude /= 2) {
    sum += amplitude * periodicNoise(u, v, cells, seed + octave);
    weight += amplitude;
  }
  return sum / weight;
}

void put(RgbImage& image, int x, int y, double r, double g, double b) {
  // Clamping comes before the cast because converting an out-of-range double to a byte is
  // undefined. The added 0.5 rounds to nearest, and 1.0 gives 255.5, cut to 255.
  const auto byte = [](double c) { return std::uint8_t(std::clamp(c, 0.0, 1.0) * 255 + 0.5); };
  std::uint8_t* p = &image.pixels[3 * (size_t(y) * image.width + x)];
  p[0] = byte(r);
  p[1] = byte(g);
  p[2] = byte(b);
}

// Plain weave: warp and weft threads of `period` pixels crossing over and under in turn.
void drawCloth(RgbImage& image) {
  const int n = image.width;
  // A 256-pixel image gets threads 8 pixels wide. The over-and-under pattern closes across the
  // edges when n is an even multiple of the period, as it is for powers of two from 8 up.
  const int period = std::max(4, n / 32);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool warpOnTop = ((x / period) + (y / period)) % 2 == 0;
      const double along = warpOnTop ? (x % period + 0.5) / period : (y % period + 0.5) / period;
      const double roundness = std::sin(along * std::numbers::pi);  // a thread is brightest on its crown
      const double fibre = fractalNoise(double(x) / n, double(y) / n, 32, 11);
      const double shade = 0.55 + 0.35 * roundness + 0.15 * (fibre - 0.5);
      put(image, x, y, 0.32 * shade + 0.1, 0.42 * shade + 0.1, 0.68 * shade + 0.12);
    }
}

// Off-white paper: cloudy pulp and short fibres wrapping round the edges.
void drawPaper(RgbImage& image) {
  const int n = image.width;
  std::vector<double> tone(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      tone[size_t(y) * n + x] = 0.9 + 0.06 * (fractalNoise(double(x) / n, double(y) / n, 8, 23) - 0.5);
  const int fibres = n * 3;
  for (int k = 0; k < fibres; ++k) {
    // The second hash argument differs for each property, so a fibre's start, angle, length and
    // darkness vary independently.
    const double x0 = unitHash(k, 1, 31) * n, y0 = unitHash(k, 2, 31) * n;
    const double angle = unitHash(k, 3, 31) * std::numbers::pi;
    const double length = 4 + unitHash(k, 4, 31) * n / 16.0;
    const double darken = 0.03 + 0.04 * unitHash(k, 5, 31);
    // Half-pixel steps leave no gaps along the fibre. A pixel met by several steps or several
    // fibres is darkened each time, which is why tones are collected in doubles and turned into
    // bytes only at the end.
    for (double t = 0; t < length; t += 0.5) {
      const int x = ((int(x0 + t * std::cos(angle)) % n) + n) % n;
      const int y = ((int(y0 + t * std::sin(angle)) % n) + n) % n;
      tone[size_t(y) * n + x] -= darken;
    }
  }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double t = tone[size_t(y) * n + x];
      put(image, x, y, t, t * 0.985, t * 0.94);
    }
}

// Brown leather: pebbled cells (a Voronoi pattern on the torus) with dark creases between them.
void drawLeather(RgbImage& image) {
  const int n = image.width;
  const int cells = 24;
  const double cell = double(n) / cells;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int cx = int(x / cell), cy = int(y / cell);
      double nearest = 1e30, second = 1e30;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const int gx = ((cx + i) % cells + cells) % cells, gy = ((cy + j) % cells + cells) % cells;
          // The hash takes the wrapped cell but the position the unwrapped one. For cx = 0 and i =
          // -1 the offset comes from cell 23 while the point lies left of the image, so distances
          // near an edge are to the adjoining copy.
          const double px = (cx + i + unitHash(gx, gy, 41)) * cell, py = (cy + j + unitHash(gx, gy, 43)) * cell;
          const double d = std::hypot(px - x, py - y);
          if (d < nearest) {
            second = nearest;
            nearest = d;
          } else if (d < second) {
            second = d;
          }
        }
      // On the border between two cells both distances are equal and the crease value is 0, the
      // darkest. It reaches 1 once they differ by a quarter cell, about 2.7 pixels at size 256.
      const double crease = std::clamp((second - nearest) / (0.25 * cell), 0.0, 1.0);
      const double mottle = fractalNoise(double(x) / n, double(y) / n, 8, 47);
      const double shade = (0.55 + 0.45 * crease) * (0.85 + 0.3 * (mottle - 0.5));
      put(image, x, y, 0.52 * shade, 0.32 * shade, 0.18 * shade);
    }
}

}  // namespace

RgbImage materialTexture(int mode, int size) {
  RgbImage image;
  if (mode < 1 || mode > 3 || size < 8) return image;
  image.width = image.height = size;
  // The drawing functions write by index through put, which checks no bounds, so the full buffer
  // must exist first.
  image.pixels.assign(size_t(size) * size * 3, 0);
  if (mode == 1) drawCloth(image);
  if (mode == 2) drawPaper(image);
  if (mode == 3) drawLeather(image);
  return image;
}

}  // namespace corvane
