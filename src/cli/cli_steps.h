#pragma once
// corvane-cli: every argument is a step, carried out strictly left to right.
//   --set LABEL=VALUE   change a parameter by its panel label ("page/label" where two pages share it)
//   PATH.xml            the same as "Load Shapes=PATH.xml"
//   COMMAND[=FILE]      run a command of the command table; FILE is what a dialog would ask for
//   --summary           print the patches with their loops, folds and arcs
//   --field-svg PREFIX  write PREFIX_<patch>.svg: each flat sheet with its fold field
//   --streamlines FILE.svg  the streamlines traced on the selected patch, over its flat sheet
//   --fold-file FILE.fold  write every patch into one FOLD file ("ExportFOLD=FILE")
//   --lic FILE.png      the LIC image of the selected patch (320 x 320 grey), FieldLIC.txt beside it
//   --curvature FILE.csv  write the loaded point cloud's principal curvatures and directions
//   --cut-svg FILE.svg, --cut-pdf FILE.pdf[,A4|Letter], --cut-dxf FILE.dxf  the design's cut files
//   --snapshot FILE.png[,W,H]  a picture of the two-half view (W x H pixels, 1200 x 600 by default)
//   --script FILE       the steps written in FILE, one per line
//   design steps        --patch, --fold, --select-patch, --select-folds, --seam, --sew (design_steps.h)
//   undo, redo          take the last design edit back, or forward again
//   --seed N            reseed the random generator (the LIC noise, random streamline seeds)
//   --help [TOPIC]      list the commands and every parameter with its default, or explain one
//   -q, --quiet         keep errors and the summary, drop the algorithms' progress messages
//   --verbose           also print the time each step took
//   --dumps DIR         write the debug dumps (mat.txt, FieldLIC.txt) into DIR; none without it

#include <string>
#include <vector>

#include "cli/design_steps.h"
#include "cutfiles/cut_files.h"

namespace corvane {

struct Command;
struct ParamInfo;

struct CliStep {
  enum class Kind {
    Set,
    Command,
    Summary,
    FieldSvg,
    Streamlines,
    Lic,
    Curvature,
    Snapshot,
    CutFile,
    Design,
    Undo,
    Redo,
    Seed
  };
  Kind kind = Kind::Command;
  std::string argument;  // the argument as given, for messages
  std::string origin;    // "FILE:LINE" of a step read from a script, for messages
  const ParamInfo* param = nullptr;
  std::string value;
  const Command* command = nullptr;
  CliDesignStep design;
  int width = 1200, height = 600;  // of a snapshot
  unsigned seed = 0;               // of --seed
  CutFormat cutFormat = CutFormat::Svg;  // of a cut file
  CutPaper paper = CutPaper::A4;
  std::string file;                // absolute: resolved against the folder the program started in (also the SVG prefix)
};

enum CliExit { kCliOk = 0, kCliStepFailed = 1, kCliUsage = 2 };

// What the command line asks for.
struct CliPlan {
  std::vector<CliStep> steps;
  bool help = false;      // --help: the whole help, or the help on helpTopic
  std::string helpTopic;  // a command, design step, option or parameter label
  bool quiet = false;     // -q, --quiet: errors and what --summary prints, no progress chatter
  bool verbose = false;   // --verbose: the time each step took
  std::string dumpFolder;  // --dumps DIR, resolved as the step files are; empty: no dumps
};

// Parses every argument before anything runs, so that a typo late on the line cannot leave half
// the work done. Returns false and prints a message naming the culprit on a usage error.
bool parseCliSteps(const std::vector<std::string>& args, CliPlan& plan);

// Runs the program; returns its exit status.
int runCli(const std::vector<std::string>& args);

}  // namespace corvane
