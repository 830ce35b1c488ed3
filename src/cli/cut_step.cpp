/*
 * Splits the --cut-pdf value into a file name and a paper size, and hands the workbench's scene
 * and sheet parameters to the cut-file exporter.
 */
#include "cli/cut_step.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/workbench.h"

namespace corvane {

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

bool parseCutPdfValue(const std::string& value, std::string& file, CutPaper& paper, std::string& why) {
  file = value;
  paper = CutPaper::A4;
  const std::string lower = lowered(value);
  const size_t comma = value.rfind(',');
  // The last comma starts a paper name only when the value as a whole does not end in ".pdf":
  // "a,b.pdf" stays one file name on A4, while "a,b.pdf,Letter" splits into "a,b.pdf" and Letter.
  if (comma != std::string::npos && !(lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pdf") == 0)) {
    const std::string name = lower.substr(comma + 1);
    if (name == "a4") {
      paper = CutPaper::A4;
    } else if (name == "letter") {
      paper = CutPaper::Letter;
    } else {
      why = "--cut-pdf paper must be A4 or Letter, not \"" + value.substr(comma + 1) + "\" in \"" + value +
            "\" (a file name with commas must end in .pdf)";
      return false;
    }
    file = value.substr(0, comma);
  }
  // Tested after the split, so that ",A4" is refused as well as an empty value.
  if (file.empty()) {
    why = "--cut-pdf needs a file name";
    return false;
  }
  return true;
}

bool writeCutFileStep(Workbench& workbench, CutFormat format, CutPaper paper, const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  return exportCutFile(*workbench.scene, cutSettings(workbench.sheetParams, name), format, paper, path);
}

}  // namespace corvane
