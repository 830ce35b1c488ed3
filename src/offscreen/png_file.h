#pragma once
// PNG files of RGB images (8 bits per channel), written through libpng.

#include <string>

#include "view/canvas.h"

namespace corvane {

// Writes `image` to `path` by way of a staged file, so a failed write keeps the old file. False
// with "Failed to save file to : PATH" (and the reason) on failure.
bool writePng(const RgbImage& image, const std::string& path);

}  // namespace corvane
