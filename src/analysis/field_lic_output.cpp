// The LIC image as text, as cell colours for drawing and as grey rows for a picture file.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/field_lic.h"
#include "numerics/console.h"
#include "numerics/jet_colormap.h"
#include "numerics/number_text.h"

namespace corvane {

// An image without the full grid is refused before any text is built, with the message that a
// failed write is documented to give.
bool writeFieldLicText(const FieldLic& lic, const std::string& path) {
  constexpr int kSize = FieldLic::kSize;
  if (lic.licNoise.size() != size_t(kSize) * kSize) {
    console().errf("Failed to save file to : %s\n", path.c_str());
    return false;
  }
  NumberText text;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) text << lic.licNoise[FieldLic::index(x, y)] << ' ';
    text << '\n';
  }
  return saveNumberText(text, path);
}

std::vector<std::array<float, 4>> licCellColours(const FieldLic& lic, bool byAngle) {
  // Sized from the image, so a missing image gives an empty list and the loop never reads
  // licAngles.
  std::vector<std::array<float, 4>> colours(lic.licNoise.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    const float v = lic.licNoise[i];
    if (!byAngle) {
      colours[i] = {v, v, v, 1};
      continue;
    }
    const double angle = lic.licAngles[i];
    // The image value darkens the hue here instead of setting a grey: v = 0.25 keeps 0.75 of the
    // jet colour and v = 1 gives black.
    const Eigen::Vector3f jet = jetColorMap()[jetIndexForAngle(angle)] * (1 - v);
    // The small exponent lifts weak folds into view: an angle of pi / 16 gives (1/16)^(1/16),
    // about 0.84, while an unfolded cell stays fully transparent. The minimum caps the ratio at 1
    // for angles beyond pi.
    const float alpha = static_cast<float>(std::pow(std::min(std::abs(angle) / std::numbers::pi, 1.0), 1.0 / 16));
    colours[i] = {jet.x(), jet.y(), jet.z(), alpha};
  }
  return colours;
}

std::vector<unsigned char> licGreyRows(const FieldLic& lic) {
  constexpr int kSize = FieldLic::kSize;
  if (lic.licNoise.size() != size_t(kSize) * kSize) return {};
  std::vector<unsigned char> rows(lic.licNoise.size());
  for (int row = 0; row < kSize; ++row)
    for (int x = 0; x < kSize; ++x) {
      // Row 0 reads y = kSize - 1, which turns the grid upside down for pictures stored top first.
      // Clamping comes before the cast, since a value above 1 would not fit a byte; 0.5 becomes
      // 127.5 and rounds to 128.
      const float v = std::clamp(lic.licNoise[FieldLic::index(x, kSize - 1 - row)], 0.0f, 1.0f);
      rows[size_t(row) * kSize + x] = static_cast<unsigned char>(std::lround(v * 255));
    }
  return rows;
}

}  // namespace corvane
