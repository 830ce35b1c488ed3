#pragma once
// The material images behind TextureMode 1-3: woven cloth, fibrous paper and grained leather,
// generated (the same image every time) so that the texture modes work without image files. Each
// tiles seamlessly.

#include "view/canvas.h"

namespace corvane {

// The image of TextureMode `mode` (1 cloth, 2 paper, 3 leather), `size` x `size` pixels (a power of
// two); an empty image for any other mode.
RgbImage materialTexture(int mode, int size = 256);

}  // namespace corvane
