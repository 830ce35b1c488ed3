#pragma once
// PNG files of RGB and grey images (8 bits per channel), written through libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "view/canvas.h"

namespace corvane {

// Writes `image` to `path` by way of a staged file, so a failed write keeps the old file. False
// with "Failed to save file to : PATH" (and the reason) on failure.
bool writePng(const RgbImage& image, const std::string& path);

// The same for a grey image: `grey` holds width x height values, row by row from the top.
bool writeGreyPng(int width, int height, const std::vector<std::uint8_t>& grey, const std::string& path);

}  // namespace corvane
