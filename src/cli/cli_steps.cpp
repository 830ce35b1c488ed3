/*
 * Parses the whole command line into a CliPlan and then carries out its steps in order on one
 * workbench. parseArguments() turns arguments into CliSteps; for --script it calls parseScript(),
 * which feeds each line back into parseArguments(), so a script's steps land in the plan where the
 * option stood. Usage errors are reported before any step has run. runStep() then acts on each
 * step's kind, and runCli() stops at the first failure. While a script line is parsed,
 * currentScriptPlace tells usageError() which line to name.
 */
#include "cli/cli_steps.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/cut_step.h"
#include "cli/design_steps.h"
#include "cli/design_summary.h"
#include "cli/lic_step.h"
#include "cli/name_suggestions.h"
#include "commands/command_table.h"
#include "files/fold_field_svg.h"
#include "fold/sheet_patch.h"
#include "history/design_edits.h"
#include "model/sketch_selection.h"
#include "model/workbench.h"
#include "model/workbench_params.h"
#include "numerics/console.h"
#include "numerics/guarded_work.h"
#include "numerics/random.h"
#include "numerics/staged_file.h"
#include "numerics/text_input.h"
#include "offscreen/offscreen_snapshot.h"
#include "params/param_table.h"

namespace corvane {

namespace {

// The size check comes first because the subtraction would wrap around for a text shorter than the
// suffix, such as "a" against ".xml". Case matters in the comparison.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The script line being read, for messages: "FILE:LINE" and the line as written.
struct ScriptPlace {
  std::string where;
  std::string line;
};
// Points to a local of parseScript() while one line is being parsed and is null otherwise; it must
// be cleared before that local goes away.
const ScriptPlace* currentScriptPlace = nullptr;

// The result is false in every case, so a parser can report a mistake and fail in one return
// statement.
bool usageError(const std::string& message) {
  if (currentScriptPlace)
    console().errf("corvane-cli: %s: %s (try --help)\n    %s\n", currentScriptPlace->where.c_str(), message.c_str(),
                   currentScriptPlace->line.c_str());
  else
    console().errf("corvane-cli: %s (try --help)\n", message.c_str());
  return false;
}

// Undo and redo are handled apart from the command table, so they are added here for the spelling
// suggestions to know them.
std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const Command& command : commandTable()) names.push_back(command.name);
  names.push_back(kUndoStepName);
  names.push_back(kRedoStepName);
  return names;
}

// The labels carry no page here, so one that two pages share is listed twice.
std::vector<std::string> paramLabels() {
  std::vector<std::string> labels;
  for (const ParamInfo& param : paramTable()) labels.push_back(param.label);
  return labels;
}

// The options besides the design steps, without "--", and whether each takes a value.
struct OptionInfo {
  const char* name;
  bool takesValue;
};
// This table serves takesValue() and the name suggestions, while parseArguments() gives each
// option its meaning, so a new option needs an entry in both. If takesValue were false for an
// option written as "--name value", the value would be left over and parsed as a step of its own.
constexpr OptionInfo kOptions[] = {{"set", true},       {"summary", false},  {"field-svg", true}, {"streamlines", true},
                                   {"lic", true},       {"curvature", true}, {"snapshot", true},  {"script", true},
                                   {"help", false},     {"quiet", false},    {"verbose", false},  {"dumps", true},
                                   {"seed", true},      {"fold-file", true}, {"cut-svg", true},   {"cut-pdf", true},
                                   {"cut-dxf", true}};

// Every option and design step, as written: "--name".
std::vector<std::string> optionNames() {
  std::vector<std::string> names;
  for (const OptionInfo& option : kOptions) names.push_back(std::string("--") + option.name);
  for (const std::string& step : designStepNames()) names.push_back("--" + step);
  return names;
}

// Surrounding double or single quotes of a script word, as a shell would remove them.
std::string unquoted(const std::string& text) {
  // One pair is removed, and only when both ends carry the same quote. The size check keeps a
  // single quote character from counting as both ends.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

// Paths are settled while parsing. lexically_normal() works on the text alone, so the file need
// not exist: from the folder /work, "out/../a.svg" becomes "/work/a.svg". An absolute path is
// returned as written.
std::string resolve(const std::filesystem::path& startDir, const std::string& file) {
  const std::filesystem::path path(file);
  return path.is_absolute() ? file : (startDir / path).lexically_normal().string();
}

// The first "=" separates label and value, so the value may contain more of them: "a=b=c" means
// label "a" and value "b=c". A label found on several pages is refused instead of picking one, and
// the message lists the PAGE/LABEL forms to choose from.
bool parseSet(const std::string& assignment, CliStep& step) {
  const size_t equals = assignment.find('=');
  if (equals == std::string::npos) return usageError("--set needs LABEL=VALUE, got \"" + assignment + "\"");
  const std::string label = assignment.substr(0, equals);
  const auto found = findParams(label);
  if (found.empty()) return usageError("unknown parameter \"" + label + "\"" + didYouMean(label, paramLabels()));
  if (found.size() > 1) {
    std::string choices;
    for (const ParamInfo* row : found)
      choices += std::string(choices.empty() ? "" : " or ") + "\"" + row->page + "/" + row->label + "\"";
    return usageError("parameter \"" + label + "\" is on several pages: write " + choices);
  }
  step.kind = CliStep::Kind::Set;
  step.param = found.front();
  step.value = assignment.substr(equals + 1);
  // Check the value now against a scratch workbench so a bad value stops the run before it starts.
  Workbench scratch;
  std::string why;
  // runStep() makes the same call with the same text on the real workbench, without asking for the
  // reason, which is reported here.
  if (!setParamFromText(scratch, *step.param, step.value, &why)) return usageError(why);
  return true;
}

// The first "=" separates command and file: "Load Shapes=a=b.xml" loads "a=b.xml". The file has to
// fit the command: "NAME=" with nothing after it is refused where a file is needed, and an "=" is
// refused where the command takes none.
bool parseCommand(const std::string& argument, const std::filesystem::path& startDir, CliStep& step) {
  std::string name = argument;
  std::string file;
  const size_t equals = argument.find('=');
  const bool hasFile = equals != std::string::npos;
  if (hasFile) {
    name = argument.substr(0, equals);
    file = argument.substr(equals + 1);
  }
  step.command = findCommand(name);
  if (!step.command) return usageError("unknown command \"" + name + "\"" + didYouMean(name, commandNames()));
  if (step.command->file == CommandFile::None && hasFile) return usageError("command \"" + name + "\" takes no file");
  if (step.command->file != CommandFile::None && (!hasFile || file.empty()))
    return usageError("command \"" + name + "\" needs a file: \"" + name + "=PATH\"");
  step.kind = CliStep::Kind::Command;
  if (hasFile) step.file = resolve(startDir, file);
  return true;
}

// optionLines() cuts its excerpts out of this text, so the layout carries meaning: an option
// starts near the left edge, and the lines that continue it are indented by 21 blanks. A
// continuation line indented by 20 or fewer would end the excerpt that --help TOPIC prints.
const char* generalHelp() {
  return "usage: corvane-cli [OPTION]... [STEP]...\n"
         "Steps run strictly left to right; the run stops at the first step that fails.\n"
         "  --set LABEL=VALUE  change a parameter (write PAGE/LABEL where two pages share a label)\n"
         "  PATH.xml           load a project (the same as \"Load Shapes=PATH.xml\")\n"
         "  COMMAND[=FILE]     run a command; FILE is the file its dialog would ask for\n"
         "  --summary          print each patch: size, area, vertices and faces, holes, folds (angle,\n"
         "                     width, length; once folded how far each turns and where folds meet),\n"
         "                     seams (both arc lengths in units and mm, their difference and point\n"
         "                     counts) and border corners; warn of folds that miss their angles and of\n"
         "                     seams whose arcs differ by more than 1 % or 1 mm\n"
         "  --field-svg PREFIX write PREFIX_<patch>.svg: the flat sheet, one glyph per vertex along its fold\n"
         "                     direction, coloured by its fold angle (jet map)\n"
         "  --streamlines FILE.svg  write the streamlines generateStreamLine traced on the selected patch:\n"
         "                     the flat sheet as --field-svg draws it, each streamline as polylines in\n"
         "                     the colour of its fold angle (jet map)\n"
         "  --fold-file FILE.fold  write every patch into one FOLD file (the same as \"ExportFOLD=FILE\"):\n"
         "                     the flat sheets with border, mountain and valley edges and fold angles,\n"
         "                     and the folded sheets as a second frame; \"ImportFOLD=FILE\" reads a\n"
         "                     crease pattern into patches with sharp folds\n"
         "  --lic FILE.png     write the line-integral-convolution image of the selected patch's fold field\n"
         "                     as a 320 x 320 grey PNG, and its values as text to FieldLIC.txt beside it\n"
         "  --curvature FILE.csv  write the principal curvatures and directions of the point cloud loaded\n"
         "                     by ImportPts: x,y,z,k1,k2,d1x,d1y,d1z,d2x,d2y,d2z,nx,ny,nz per point,\n"
         "                     |k1| >= |k2|, both signed along the oriented normal n (negative where\n"
         "                     the surface bends away from it)\n"
         "  --cut-svg FILE.svg write the cut files of every patch at true scale: the sew line, the cut line\n"
         "                     at \"seam allowance\" mm outside it (inside holes), folds as mountain and\n"
         "                     valley score lines with their angles, notches where seams and sewing arcs\n"
         "                     end and a label per patch; one design unit is \"unit\" mm. SVG in mm\n"
         "  --cut-pdf FILE.pdf[,A4|Letter]  the same as a PDF at 100 %, tiled over A4 (the default) or\n"
         "                     Letter pages with overlap marks, page numbers and a 50 mm test square\n"
         "  --cut-dxf FILE.dxf the same as DXF R12 in mm, layers CUT, SEW, MOUNTAIN, VALLEY, NOTCH, TEXT\n"
         "  --snapshot FILE.png[,W,H]  write a PNG picture of the view: flat patterns left, folded sheets\n"
         "                     right (W x H pixels, default 1200 x 600, each from 2 to 8192), drawn\n"
         "                     without a display\n"
         "  --script FILE      run the steps written in FILE, one per line\n"
         "  undo, redo         take the last design edit (a command, a design step, --set) back, or\n"
         "                     forward again; the last 100 edits are kept\n"
         "  --seed N           reseed the random numbers (LIC noise, random streamline seeds) with N;\n"
         "                     every run starts from the same seed, the window from the clock and\n"
         "                     prints it\n"
         "Options:\n"
         "  -q, --quiet        print only errors, warnings and what --summary prints\n"
         "  --verbose          also print the time each step took\n"
         "  --dumps DIR        write the debug dumps into the folder DIR (made when missing): the border\n"
         "                     equations of doSewOptimize (mat.txt) and every LIC image a picture shows\n"
         "                     (FieldLIC.txt); without it none are written\n"
         "  --help [TOPIC]     this text, or what one command, step or parameter does\n"
         "Relative files are taken from the folder corvane-cli was started in.\n"
         "Exit status: 0 success, 1 a step failed, 2 usage error.\n\n";
}

// With --quiet: errors pass, the algorithms' progress messages are dropped, except while a report
// the user asked for (the summary, step times) is printed.
class QuietSink : public ConsoleSink {
 public:
  class Reporting {
   public:
    // The pointer is null without --quiet, and the object then does nothing. The flag is a plain
    // bool, so two of these must not overlap on one sink: the end of the inner one would silence
    // the rest of the outer one's report.
    explicit Reporting(std::optional<QuietSink>& sink) : sink_(sink ? &*sink : nullptr) {
      if (sink_) sink_->reporting_ = true;
    }
    ~Reporting() {
      if (sink_) sink_->reporting_ = false;
    }

   private:
    QuietSink* sink_;
  };

  // Installs itself in front of the console's sink until destroyed.
  QuietSink() : next_(console().setSink(this)) {}
  ~QuietSink() override { console().setSink(next_); }
  // The console holds this object's address and the destructor puts next_ back, so a copy would
  // restore the old sink a second time.
  QuietSink(const QuietSink&) = delete;
  QuietSink& operator=(const QuietSink&) = delete;

  void write(ConsoleStream stream, std::string_view text) override {
    if (stream == ConsoleStream::Out && !reporting_) return;
    // Without an earlier sink the text goes to the C streams directly, flushed after each write so
    // that output and errors appear in the order they were written.
    if (next_) return next_->write(stream, text);
    std::FILE* file = stream == ConsoleStream::Out ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
  }

 private:
  ConsoleSink* next_;
  bool reporting_ = false;
};

// The lines of a help text that describe `option`: the one starting with it and the indented
// lines that continue it.
std::string optionLines(const std::string& help, const std::string& option) {
  std::string lines;
  bool inside = false;
  size_t start = 0;
  while (start < help.size()) {
    size_t end = help.find('\n', start);
    // A last line without a line break ends at the end of the text; start then moves past it and
    // the loop stops.
    if (end == std::string::npos) end = help.size();
    const std::string line = help.substr(start, end - start);
    start = end + 1;
    size_t text = line.find_first_not_of(' ');
    // In "  -q, --quiet" this moves text from column 2 to column 6, so the line is found under
    // "--quiet".
    if (text != std::string::npos && line.compare(text, 4, "-q, ") == 0) text += 4;  // a short form first
    // The character after the name must end it: "--lic" matches "--lic FILE.png" and "undo"
    // matches "undo, redo", but "--cut" does not match "--cut-svg".
    const bool starts = text != std::string::npos && line.compare(text, option.size(), option) == 0 &&
                        (line.size() == text + option.size() ||
                         std::string(" =[,").find(line[text + option.size()]) != std::string::npos);
    // A blank line, or one whose text starts at column 20 or before, closes the excerpt unless it
    // starts the option itself.
    const bool continues = inside && text != std::string::npos && text > 20;
    inside = starts || continues;
    if (inside) lines += line + "\n";
  }
  return lines;
}

// Named values are listed with their numbers: the names a and b give " [0 a, 1 b]". The limits
// follow only for a bounded range.
std::string paramHelpLine(const ParamInfo& param) {
  const std::string where = *param.page ? std::string(param.page) + "/" + param.group : "(no panel)";
  std::string values;
  for (size_t i = 0; i < param.enumNames.size(); ++i)
    values +=
        (i ? ", " : " [") + std::to_string(i) + " " + param.enumNames[i] + (i + 1 == param.enumNames.size() ? "]" : "");
  if (param.range.bounded()) values += " (" + rangeText(param.range) + ")";
  return formatString("  %-20s %-32s %s%s\n", param.label, where.c_str(), paramDefaultText(param).c_str(),
                      values.c_str());
}

std::string commandHelpLine(const Command& command) {
  // The temporary string behind c_str() lives until the end of this full expression, so
  // formatString() can still read it. Keeping the pointer in a variable of its own first would
  // leave it dangling.
  return formatString("  %-24s %s%s\n",
                      command.file == CommandFile::None ? command.name : (std::string(command.name) + "=FILE").c_str(),
                      command.help,
                      command.file == CommandFile::Open   ? " (reads FILE)"
                      : command.file == CommandFile::Save ? " (writes FILE)"
                                                          : "");
}

// --help TOPIC: what one command, option, design step or parameter does. False, with the nearest
// names, when TOPIC names none of them.
bool printTopicHelp(const std::string& topic) {
  // A topic can name a command, an option and a parameter at once; each match adds its section,
  // with a blank line between sections. Only a topic that matches nothing is an error.
  std::string text;
  if (const Command* command = findCommand(topic))
    text += "command (menu " + std::string(command->group) + "):\n" + commandHelpLine(*command);
  const bool historyStep = topic == kUndoStepName || topic == kRedoStepName;
  // Undo and redo share one help line, which begins with undo, so redo is looked up under that
  // name. Other topics work with or without the dashes: "lic" and "--lic" both look for "--lic".
  const std::string option = historyStep ? kUndoStepName : topic.rfind("--", 0) == 0 ? topic : "--" + topic;
  const std::string lines = optionLines(std::string(generalHelp()) + designStepsHelp(), option);
  if (!lines.empty()) text += (text.empty() ? "" : "\n") + std::string("option:\n") + lines;
  const auto params = findParams(topic);
  if (!params.empty()) {
    text += (text.empty() ? "" : "\n") + std::string("parameter (label, page/group, default, values allowed):\n");
    for (const ParamInfo* param : params) text += paramHelpLine(*param);
  }
  if (text.empty()) {
    // The suggestions draw on the same kinds of names as the lookups above: commands, parameter
    // labels, options and design steps.
    std::vector<std::string> names = commandNames();
    for (const std::string& label : paramLabels()) names.push_back(label);
    for (const std::string& name : optionNames()) names.push_back(name);
    return usageError("no help on \"" + topic + "\"" + didYouMean(topic, names));
  }
  console().out(text);
  return true;
}

// The command and parameter lists come from their tables, so a new row shows up here by itself; a
// new option has to be written into generalHelp() by hand.
void printHelp() {
  Console& out = console();
  out.out(generalHelp());
  out.out(designStepsHelp());
  out.out("\nCommands:\n");
  for (const Command& command : commandTable()) out.out(commandHelpLine(command));
  out.out("\nParameters (label, page/group, default, values allowed):\n");
  for (const ParamInfo& param : paramTable()) out.out(paramHelpLine(param));
}

// One SVG per patch that has a sheet; false when one cannot be written.
bool writeFieldSvgs(const Scene& scene, const std::string& prefix) {
  // The loop stops at the shorter of the two lists. A skipped patch keeps its number: when patch 1
  // has no sheet, the files are PREFIX_0.svg and PREFIX_2.svg. Files written before a failure
  // stay.
  for (int i = 0; i < static_cast<int>(scene.meshes.size()) && i < static_cast<int>(scene.sheetPatches.size()); ++i) {
    if (!scene.meshes[i] || !scene.sheetPatches[i]) continue;
    if (!writeFoldFieldSvg(*scene.meshes[i], *scene.sheetPatches[i], prefix + "_" + std::to_string(i) + ".svg"))
      return false;
  }
  return true;
}

// The selected patch's traced streamlines as an SVG; false when there are none or the file cannot
// be written.
bool writeSelectedStreamlines(const Scene& scene, const std::string& file) {
  // This check has to come first, because the selected index is used below in both sheetPatches
  // and meshes without another test.
  if (!requireSelectedPatch(scene)) return false;
  const SheetPatch& patch = *scene.sheetPatches[scene.selectedPatch];
  if (patch.streamlines.empty()) {
    console().err("--streamlines: no streamlines traced on the selected patch: run generateStreamLine first\n");
    return false;
  }
  return makeParentFolders(file) && writeStreamlineSvg(*scene.meshes[scene.selectedPatch], patch, file);
}

// The curvature table of the workbench's point cloud, analysed first with kNN when it has not been
// (a cloud imported with colours).
bool writeCloudCurvature(Workbench& workbench, const std::string& file) {
  PointCloud& cloud = *workbench.pointCloud;
  if (cloud.points().empty()) {
    console().err("--curvature: no point cloud loaded: import one first (ImportPts=FILE)\n");
    return false;
  }
  // A cloud that has been analysed is written as it is, even if kNN was changed since.
  if (!cloud.analysed() && !cloud.analyseCurvature(workbench.kNN)) return false;
  return makeParentFolders(file) && writeCurvatureCsv(cloud, file);
}

}  // namespace

namespace {

// "FILE" or "FILE,WIDTH,HEIGHT". A value ending in ".png" is all file name, commas and all; in any
// other value with a comma, what follows the last two commas is the size, which must be two whole
// numbers from 2 to kMaxSnapshotSide.
static_assert(kMaxSnapshotSide == 8192, "the help text names the largest side of a snapshot");

// "a.png,800,600" gives the file "a.png" at 800 x 600, and "a,b.png" is one file name. "a.png,800"
// has a single comma and is refused. Without a size, width and height are left alone, so the
// values the caller put there stand.
bool parseSnapshotValue(const std::string& value, std::string& file, int& width, int& height) {
  file = value;
  std::string lower = value;
  // The bytes go through unsigned char because std::tolower is undefined for negative values,
  // which a plain char may hold for non-ASCII letters. Only this copy is lowered; the file name
  // keeps its case.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t second = value.rfind(',');
  if (!endsWith(lower, ".png") && second != std::string::npos) {
    // With the comma at position 0, second - 1 would wrap to the largest index and rfind() would
    // find the same comma again.
    const size_t first = second == 0 ? std::string::npos : value.rfind(',', second - 1);
    long long w = 0, h = 0;
    if (first == std::string::npos ||
        !parseWholeNumber(value.substr(first + 1, second - first - 1), 2, kMaxSnapshotSide, w) ||
        !parseWholeNumber(value.substr(second + 1), 2, kMaxSnapshotSide, h))
      return usageError("--snapshot size must be W,H, two whole numbers from 2 to " + std::to_string(kMaxSnapshotSide) +
                        " pixels, not \"" + value.substr(first == std::string::npos ? second + 1 : first + 1) +
                        "\" in \"" + value + "\" (a file name with commas must end in .png)");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    file = value.substr(0, first);
  }
  if (file.empty()) return usageError("--snapshot needs a file name");
  return true;
}

// --dumps DIR: a folder, or a name at which nothing exists yet.
bool parseDumpFolder(const std::string& folder, CliPlan& plan) {
  // The error_code form reports a path that cannot be examined through ec instead of throwing.
  // Nothing is created here.
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    return usageError("--dumps needs a folder: \"" + folder + "\" is not one");
  // A later --dumps replaces an earlier one, since the plan holds a single folder.
  plan.dumpFolder = folder;
  return true;
}

// Names outside the table are asked of isDesignStep(), because each design step takes a value. An
// unknown name gives false, so it does not swallow the next argument before it is reported.
bool takesValue(const std::string& name) {
  for (const OptionInfo& option : kOptions)
    if (name == option.name) return option.takesValue;
  return isDesignStep(name);
}

bool parseArguments(const std::vector<std::string>& args, const std::filesystem::path& startDir, bool inScript,
                    CliPlan& plan);

// A script line as a step written on the command line: "--option value" is "--option=value", and
// quotes a shell would remove around the line or its value are removed.
std::string scriptLineAsArgument(const std::string& line) {
  // "--set seam allowance=5" becomes "--set=seam allowance=5": the first blank comes before any
  // "=" and so ends the option name. In "--lic=a b.png" the "=" comes first and the blank belongs
  // to the file name. Without an "=" find() returns npos, which is greater than any position.
  std::string step = line;
  if (step.rfind("--", 0) == 0) {
    const size_t space = step.find_first_of(" \t");
    if (space != std::string::npos && step.find('=') > space) step[space] = '=';
  } else {
    step = unquoted(step);
  }
  const size_t equals = step.find('=');
  // The value's own quotes go separately, so quotes around the whole of Load Shapes=a b.xml and
  // quotes around just a b.xml lead to the same step.
  if (equals != std::string::npos) step = step.substr(0, equals + 1) + unquoted(step.substr(equals + 1));
  return step;
}

constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The line up to a comment: a "#" that starts a word outside quotes, as in a shell
// ("--fold-angle=30  # steeper"); one inside a word or quotes is kept ("Save Shapes=a#b.xml").
std::string withoutComment(const std::string& line) {
  // Holds the quote character that is open, or 0. The other kind of quote is plain text meanwhile,
  // so an apostrophe inside double quotes closes nothing. A quote that is never closed keeps the
  // rest of the line, "#" included.
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

// A script: one step per line, written as on the command line but without shell quoting; blank
// lines and comments are skipped, and a UTF-8 byte-order mark before the first line. Messages name
// the line as FILE:LINE.
bool parseScript(const std::string& file, const std::filesystem::path& startDir, CliPlan& plan) {
  std::ifstream in;
  if (openTextFile(file, in, std::ios::in) != TextFileOpen::Opened)
    return usageError("cannot read script \"" + file + "\"");
  std::string line;
  bool tooLong = false;
  for (int number = 1;; ++number) {
    // readLine() returns false both at the end of the file and for an overlong line; tooLong tells
    // the two apart.
    if (!readLine(in, line, tooLong)) {
      if (tooLong)
        return usageError("script \"" + file + "\" line " + std::to_string(number) + " is longer than 1 MiB");
      break;
    }
    // A script with CR LF line ends leaves the CR on the line, where it would become part of a
    // file name or value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.rfind(kUtf8ByteOrderMark, 0) == 0) line.erase(0, std::strlen(kUtf8ByteOrderMark));
    const std::string step = withoutComment(line);
    const size_t first = step.find_first_not_of(" \t");
    // Skipped lines have been counted in number already, so messages agree with the line numbers
    // an editor shows.
    if (first == std::string::npos) continue;
    const ScriptPlace place{file + ":" + std::to_string(number), line};
    const std::string trimmed = step.substr(first, step.find_last_not_of(" \t") - first + 1);
    // A line such as --quiet or --dumps adds no step, so the origin goes to whatever was appended
    // from here on. The steps carry it themselves because currentScriptPlace is null again by the
    // time they run.
    const size_t before = plan.steps.size();
    currentScriptPlace = &place;
    const bool parsed = parseArguments({scriptLineAsArgument(trimmed)}, startDir, true, plan);
    currentScriptPlace = nullptr;
    if (!parsed) return false;
    for (size_t k = before; k < plan.steps.size(); ++k) plan.steps[k].origin = place.where;
  }
  return true;
}

bool parseArguments(const std::vector<std::string>& args, const std::filesystem::path& startDir, bool inScript,
                    CliPlan& plan) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    CliStep step;
    step.argument = arg;
    // The topic follows "--help=" from index 7 or is the next argument, so "--help --lic" explains
    // --lic; the switches for quiet and verbose output are not taken as topics. The remaining
    // arguments are still parsed, so a mistake among them is reported instead of the help.
    if (arg == "--help" || arg == "-h" || arg.rfind("--help=", 0) == 0) {
      plan.help = true;
      if (arg.size() > 7)
        plan.helpTopic = arg.substr(7);
      else if (i + 1 < args.size() && args[i + 1] != "-q" && args[i + 1] != "--quiet" && args[i + 1] != "--verbose")
        plan.helpTopic = args[++i];
      continue;
    }
    // Quiet and verbose are kept in the plan and add no step, so they hold for the whole run
    // wherever they stand.
    if (arg == "-q" || arg == "--quiet") {
      plan.quiet = true;
      continue;
    }
    if (arg == "--verbose") {
      plan.verbose = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      const size_t equals = arg.find('=');
      // In "--seed=7" the "=" is at index 6, so the four characters from index 2 give "seed".
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      std::string value;
      if (equals != std::string::npos) {
        // Only the first "=" separates name and value, so "--set=a=b" passes "a=b" on. Without
        // one, an option with a value takes the next argument whole, and step.argument gets both
        // words for later messages. A script line arrives as a single argument, so a missing value
        // there ends in the error below.
        value = arg.substr(equals + 1);
      } else if (takesValue(name)) {
        if (i + 1 >= args.size())
          return usageError(name == "set" ? "--set needs LABEL=VALUE" : "--" + name + " needs a value");
        value = args[++i];
        step.argument += " " + value;
      }
      if (name == "set") {
        if (!parseSet(value, step)) return false;
      } else if (name == "summary" && equals == std::string::npos) {
        step.kind = CliStep::Kind::Summary;
      } else if (name == "field-svg") {
        step.kind = CliStep::Kind::FieldSvg;
        step.file = resolve(startDir, value);
      } else if (name == "fold-file") {
        if (value.empty()) return usageError("--fold-file needs a file name");
        // This is an ordinary command step, so it runs through runDesignCommand() exactly as
        // "ExportFOLD=FILE" does and needs no kind of its own.
        step.kind = CliStep::Kind::Command;
        step.command = findCommand("ExportFOLD");
        step.file = resolve(startDir, value);
      } else if (name == "lic" || name == "curvature" || name == "streamlines") {
        if (value.empty()) return usageError("--" + name + " needs a file name");
        step.kind = name == "lic"         ? CliStep::Kind::Lic
                    : name == "curvature" ? CliStep::Kind::Curvature
                                          : CliStep::Kind::Streamlines;
        step.file = resolve(startDir, value);
      } else if (name == "snapshot") {
        step.kind = CliStep::Kind::Snapshot;
        // The size is split off first, so that only the file name is resolved against the start
        // folder.
        std::string file;
        if (!parseSnapshotValue(value, file, step.width, step.height)) return false;
        step.file = resolve(startDir, file);
      } else if (name == "cut-svg" || name == "cut-dxf" || name == "cut-pdf") {
        step.kind = CliStep::Kind::CutFile;
        std::string file = value, why;
        // Only the PDF value can carry a paper after the file name; for SVG and DXF the whole
        // value is the file name, commas included.
        if (name == "cut-pdf") {
          step.cutFormat = CutFormat::Pdf;
          if (!parseCutPdfValue(value, file, step.paper, why)) return usageError(why);
        } else {
          step.cutFormat = name == "cut-svg" ? CutFormat::Svg : CutFormat::Dxf;
          if (file.empty()) return usageError("--" + name + " needs a file name");
        }
        step.file = resolve(startDir, file);
      } else if (name == "seed") {
        long long seed = 0;
        // The upper limit is 2^32 - 1, the largest 32-bit unsigned number, so the cast below keeps
        // the value on platforms with a 32-bit unsigned.
        if (!parseWholeNumber(value, 0, 4294967295LL, seed))
          return usageError("--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"");
        step.kind = CliStep::Kind::Seed;
        step.seed = static_cast<unsigned>(seed);
      } else if (name == "dumps") {
        if (value.empty()) return usageError("--dumps needs a folder");
        // The folder belongs to the plan and not to a step, so it also holds for steps written
        // before it.
        if (!parseDumpFolder(resolve(startDir, value), plan)) return false;
        continue;
      } else if (name == "script") {
        // Scripts go one level deep, which also keeps a script that names itself from being read
        // without end.
        if (inScript) return usageError("a script cannot run another script (\"" + arg + "\")");
        // The script's steps are appended here, so "a.xml --script s.txt --summary" loads the
        // project, runs the script and then prints the summary. Relative files inside the script
        // are resolved against startDir, not the script's own folder.
        if (!parseScript(resolve(startDir, value), startDir, plan)) return false;
        continue;
      } else if (isDesignStep(name)) {
        step.kind = CliStep::Kind::Design;
        std::string why;
        if (!parseDesignStep(name, value, step.design, why)) return usageError(why);
      } else {
        return usageError("unknown option \"" + arg + "\"" + didYouMean("--" + name, optionNames()));
      }
    } else if (arg == kUndoStepName || arg == kRedoStepName) {
      step.kind = arg == kUndoStepName ? CliStep::Kind::Undo : CliStep::Kind::Redo;
    } else if (endsWith(arg, ".xml") && arg.find('=') == std::string::npos) {
      // A path without "=" stands for loading a project; "Save Shapes=a.xml" also ends in .xml but
      // contains "=" and goes to parseCommand().
      step.kind = CliStep::Kind::Command;
      step.command = findCommand("Load Shapes");
      step.file = resolve(startDir, arg);
    } else if (!parseCommand(arg, startDir, step)) {
      return false;
    }
    plan.steps.push_back(std::move(step));
  }
  return true;
}

// Carries out one parsed step on the workbench; false when it reported a failure.
bool runStep(Workbench& workbench, const CliStep& step, std::optional<QuietSink>& quietSink) {
  // Each case returns by itself, so the false after the switch is reached only by a value that is
  // none of these kinds.
  switch (step.kind) {
    case CliStep::Kind::Set: {
      // The scope is opened before the value changes and closes after the call has returned, so
      // the whole change lies inside one edit.
      const DesignEditScope edit(workbench, std::string("set ") + step.param->label);
      return setParamFromText(workbench, *step.param, step.value, nullptr);
    }
    case CliStep::Kind::Command:
      return runDesignCommand(workbench, *step.command, step.file);
    case CliStep::Kind::Seed:
      // The seed affects the random numbers drawn after this step, so --seed has to stand before
      // the step it is meant for.
      seedRandomEngine(step.seed);
      return true;
    case CliStep::Kind::Undo:
      return undoDesignEdit(workbench);
    case CliStep::Kind::Redo:
      return redoDesignEdit(workbench);
    case CliStep::Kind::Summary: {
      // Lets the summary through under --quiet until this case returns. The warnings go to the
      // error stream, which --quiet passes anyway.
      const QuietSink::Reporting reporting(quietSink);
      std::string warnings;
      console().out(designSummary(*workbench.scene, workbench.sheetParams.unitMm, warnings));
      if (!warnings.empty()) console().err(warnings);
      return true;
    }
    case CliStep::Kind::FieldSvg:
      return writeFieldSvgs(*workbench.scene, step.file);
    case CliStep::Kind::Streamlines:
      return writeSelectedStreamlines(*workbench.scene, step.file);
    case CliStep::Kind::Lic:
      return writeLicImage(workbench, step.file);
    case CliStep::Kind::Curvature:
      return writeCloudCurvature(workbench, step.file);
    case CliStep::Kind::Snapshot:
      // The folders are made first; if that fails, no picture is drawn. The curvature and
      // streamline steps follow the same order inside their functions.
      return makeParentFolders(step.file) && saveSnapshot(workbench, step.width, step.height, step.file);
    case CliStep::Kind::CutFile:
      return writeCutFileStep(workbench, step.cutFormat, step.paper, step.file);
    case CliStep::Kind::Design: {
      // As with --set, the scope must exist before the design step changes the workbench and
      // outlive the call.
      const DesignEditScope edit(workbench);
      return runDesignStep(workbench, step.design);
    }
  }
  return false;
}

}  // namespace

bool parseCliSteps(const std::vector<std::string>& args, CliPlan& plan) {
  // Starting from an empty plan keeps steps of an earlier parse out. After a failure the plan may
  // still hold the steps read before the mistake, so it must not be run.
  plan = CliPlan{};
  return parseArguments(args, std::filesystem::current_path(), false, plan);
}

int runCli(const std::vector<std::string>& args) {
  CliPlan plan;
  if (!parseCliSteps(args, plan)) return kCliUsage;
  // Help wins over steps: "a.xml --help" prints the help and loads nothing. A topic that is not
  // found counts as a usage error.
  if (plan.help) {
    if (plan.helpTopic.empty()) {
      printHelp();
      return kCliOk;
    }
    return printTopicHelp(plan.helpTopic) ? kCliOk : kCliUsage;
  }
  // An empty command line ends here, and so does one with only settings such as --quiet or
  // --dumps, since those add no step.
  if (plan.steps.empty()) {
    usageError("nothing to do");
    return kCliUsage;
  }
  std::optional<QuietSink> quietSink;
  // The sink is built in place because it cannot be copied and the console keeps its address. It
  // lives until runCli() returns, so --quiet covers destroyWorkbench() too.
  if (plan.quiet) quietSink.emplace();
  Workbench& workbench = createWorkbench();
  // The folder has to be set before the first step, since any step may already write a dump.
  workbench.dumpFolder = plan.dumpFolder;
  int status = kCliOk;
  for (const CliStep& step : plan.steps) {
    const auto started = std::chrono::steady_clock::now();
    const bool ok = runGuardedWork(step.argument, [&] { return runStep(workbench, step, quietSink); });
    // The time is printed before the result is looked at, so a failing step is timed too. It needs
    // its own Reporting under --quiet, because one opened in runStep() has ended by now.
    if (plan.verbose) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      const QuietSink::Reporting reporting(quietSink);
      console().outf("corvane-cli: step \"%s\" took %.3f s\n", step.argument.c_str(), seconds);
    }
    if (!ok) {
      if (step.origin.empty())
        console().errf("corvane-cli: step \"%s\" failed\n", step.argument.c_str());
      else
        console().errf("corvane-cli: %s: step \"%s\" failed\n", step.origin.c_str(), step.argument.c_str());
      status = kCliStepFailed;
      // Leaving the loop instead of returning lets destroyWorkbench() run after a failure as well.
      break;
    }
  }
  destroyWorkbench();
  return status;
}

}  // namespace corvane
