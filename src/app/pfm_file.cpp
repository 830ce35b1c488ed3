/*
 * Builds a whole one-channel PFM picture in memory from the blue bytes of an RGB image, then hands
 * it to writeTextFile in one piece, so a failed write shows up in a single place.
 */
#include "app/pfm_file.h"

#include <cstring>

#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

// Shifting the bit pattern puts the low byte first whatever the host's byte order: 1.0f is
// 0x3f800000 and is stored as 00 00 80 3f.
void appendLittleEndian(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int byte = 0; byte < 4; ++byte) out.push_back(static_cast<char>((bits >> (8 * byte)) & 0xff));
}

}  // namespace

bool writeBlueChannelPfm(const RgbImage& image, const std::string& path) {
  std::string data = "Pf\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n-1.000000\n";
  data.reserve(data.size() + static_cast<size_t>(image.width) * image.height * 4);
  for (int row = image.height - 1; row >= 0; --row)
    for (int column = 0; column < image.width; ++column) {
      const size_t pixel = (static_cast<size_t>(row) * image.width + column) * 3;
      appendLittleEndian(data, image.pixels[pixel + 2] / 255.0f);
    }
  std::string failure;
  if (writeTextFile(path, data, failure)) return true;
  console().errf("%s\n", failure.c_str());
  return false;
}

}  // namespace corvane
