#pragma once
// The cut-file steps of corvane-cli: --cut-svg=FILE.svg, --cut-pdf=FILE.pdf[,A4|Letter] and
// --cut-dxf=FILE.dxf, the design's cut pattern at "unit" and "seam allowance".

#include <string>

#include "cutfiles/cut_files.h"

namespace corvane {

class Workbench;

// The value of --cut-pdf: "FILE" (A4) or "FILE,PAPER" with PAPER A4 or Letter (either case). A
// value ending in ".pdf" is all file name, commas and all. False with `why` naming the choices.
bool parseCutPdfValue(const std::string& value, std::string& file, CutPaper& paper, std::string& why);

// Writes the workbench's cut file to `path`; the patch labels take the file's name without its
// folder and extension.
bool writeCutFileStep(Workbench& workbench, CutFormat format, CutPaper paper, const std::string& path);

}  // namespace corvane
