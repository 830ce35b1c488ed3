#pragma once
// The grey float image of the rendered pattern ("test.pfm"): a one-channel PFM file, little
// endian, rows from the bottom of the picture upwards.

#include <string>

#include "view/canvas.h"

namespace corvane {

// Writes "Pf\n<w> <h>\n-1.000000\n" and then, for each row from the bottom one up, each pixel's
// blue byte / 255 as a little-endian float. False, with "Failed to save file to : <path>" on the
// console, when the file cannot be written (an existing file is then left as it was).
bool writeBlueChannelPfm(const RgbImage& image, const std::string& path);

}  // namespace corvane
