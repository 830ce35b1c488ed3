#pragma once
// Pictures of the design without a display: the view drawn by the same code as the window's, in
// an off-screen OpenGL context of its own, and saved as a PNG file.

#include <string>

#include "view/canvas.h"

namespace corvane {

class Workbench;

// Draws the two-half view of `workbench` (new-view cameras framed on the design, the current
// render options) at width x height into `image`. False with a message when no off-screen context can be made.
bool renderSnapshot(const Workbench& workbench, int width, int height, RgbImage& image);

// renderSnapshot, then the picture as an 8-bit RGB PNG at `path`. False with the system's
// message when drawing or writing fails.
bool saveSnapshot(const Workbench& workbench, int width, int height, const std::string& path);

}  // namespace corvane
