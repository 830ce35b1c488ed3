#pragma once
// The --lic step of corvane-cli: the LIC image of the selected patch's fold field as a picture.

#include <string>

namespace corvane {

class Workbench;

// Computes the LIC image of the selected patch and writes it to `pngPath` as a 320 x 320 grey PNG
// (v up, u across), with its values as text in "FieldLIC.txt" in the PNG's folder (made when
// missing). False with "no patch selected" or the failing step's message.
bool writeLicImage(Workbench& workbench, const std::string& pngPath);

}  // namespace corvane
