#pragma once
// The line-integral-convolution (LIC) image of a sheet's fold field: a 320 x 320 grid over the
// sheet's padded uv bounding box in which noise is smeared along the field, five times over.

#include <array>
#include <string>
#include <vector>

#include "fold/field_lic_image.h"
#include "numerics/types.h"

namespace corvane {

class SheetPatch;

// The name of the LIC image's text dump: written into the dump folder when there is one
// (prepareStreamlineImages), and beside the picture of corvane-cli's --lic.
inline constexpr const char* kFieldLicFile = "FieldLIC.txt";

// Computes patch.lic from the fold field (foldDir, foldAngle) and sets patch.streamlinesValid:
// noise inside the sheet, directions filled outward into the pixels outside it, a filter region of
// about 3.1 pixel heights along the field per pixel, five box-filter passes over the regions. Noise
// comes from the program's random generator. Prints "cellize vector field complete\n" and "collect
// filter region complete\n" (chatter). With a non-empty `textFile` it then writes the image there
// (writeFieldLicText). False with a message when the patch has no sheet with an area, or its field
// does not match the sheet (nothing changes), or the work was stopped ("LIC image stopped";
// nothing changes), or the text file cannot be written (the image is kept).
bool computeFieldLic(SheetPatch& patch, const std::string& textFile);

// The parts of computeFieldLic, for computing the image away from the patch (on a worker thread,
// over copies of the sheet and its field):
// - whether the patch has a sheet with an area and a field that matches it; with `report`, the
//   message of computeFieldLic when not;
bool fieldLicInputValid(const SheetPatch& patch, bool report);
// - the noise of one image, kSize * kSize values in [0, 1) drawn from the program's random
//   generator, in the order computeFieldLic draws them;
std::vector<float> drawLicNoise();
// - the image itself into `lic` from the field of `patch` over its sheet (patch.mesh) and `noise`;
//   reads nothing else and changes nothing but `lic`, and reports to the calling thread's
//   progress(). Prints the two stage messages as chatter. False, without a message, when the input
//   is not valid or the progress sink asked to stop (`lic` is then incomplete).
bool computeFieldLicImage(const SheetPatch& patch, const std::vector<float>& noise, FieldLic& lic);

// Writes the LIC image as text: 320 lines, line y holding the values of x = 0 ... 319, each in the
// stream's default format followed by one space. False with "Failed to save file to : PATH" when
// the file cannot be written; an existing file then stays as it was.
bool writeFieldLicText(const FieldLic& lic, const std::string& path);

// RGBA colours of the LIC cells, indexed as the grids: grey (v, v, v, 1) from the image value v,
// or, `byAngle`, (1 - v) * jet(fold angle) with alpha (|angle| / pi)^(1/16). Empty without image.
std::vector<std::array<float, 4>> licCellColours(const FieldLic& lic, bool byAngle);

// The image as 8-bit grey rows, top row (largest v) first, kSize x kSize bytes. Empty without
// image.
std::vector<unsigned char> licGreyRows(const FieldLic& lic);

}  // namespace corvane
