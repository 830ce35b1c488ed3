#include "cli/cli_steps.h"

#include <filesystem>
#include <fstream>

#include "cli/design_steps.h"
#include "commands/command_table.h"
#include "files/fold_field_svg.h"
#include "model/workbench.h"
#include "model/workbench_params.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"
#include "numerics/text_input.h"
#include "offscreen/offscreen_snapshot.h"
#include "params/param_table.h"

namespace corvane {

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool usageError(const std::string& message) {
  console().errf("corvane-cli: %s (try --help)\n", message.c_str());
  return false;
}

std::string resolve(const std::filesystem::path& startDir, const std::string& file) {
  const std::filesystem::path path(file);
  return path.is_absolute() ? file : (startDir / path).lexically_normal().string();
}

bool parseSet(const std::string& assignment, CliStep& step) {
  const size_t equals = assignment.find('=');
  if (equals == std::string::npos) return usageError("--set needs LABEL=VALUE, got \"" + assignment + "\"");
  const std::string label = assignment.substr(0, equals);
  const auto found = findParams(label);
  if (found.empty()) return usageError("unknown parameter \"" + label + "\"");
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
  if (!setParamFromText(scratch, *step.param, step.value, &why)) return usageError(why);
  return true;
}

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
  if (!step.command) return usageError("unknown command \"" + name + "\"");
  if (step.command->file == CommandFile::None && hasFile) return usageError("command \"" + name + "\" takes no file");
  if (step.command->file != CommandFile::None && (!hasFile || file.empty()))
    return usageError("command \"" + name + "\" needs a file: \"" + name + "=PATH\"");
  step.kind = CliStep::Kind::Command;
  if (hasFile) step.file = resolve(startDir, file);
  return true;
}

void printHelp() {
  Console& out = console();
  out.out(
      "usage: corvane-cli [STEP]...\n"
      "Steps run strictly left to right; the run stops at the first step that fails.\n"
      "  --set LABEL=VALUE  change a parameter (write PAGE/LABEL where two pages share a label)\n"
      "  PATH.xml           load a project (the same as \"Load Shapes=PATH.xml\")\n"
      "  COMMAND[=FILE]     run a command; FILE is the file its dialog would ask for\n"
      "  --summary          print the patches with their loops, folds and arcs\n"
      "  --field-svg PREFIX write PREFIX_<patch>.svg: the flat sheet, one glyph per vertex along its fold\n"
      "                     direction, coloured by its fold angle (jet map)\n"
      "  --snapshot FILE.png[,W,H]  write a PNG picture of the view: flat patterns left, folded sheets\n"
      "                     right (W x H pixels, default 1200 x 600), drawn without a display\n"
      "  --script FILE      run the steps written in FILE, one per line\n"
      "  --help             this text\n"
      "Relative files are taken from the folder corvane-cli was started in.\n"
      "Exit status: 0 success, 1 a step failed, 2 usage error.\n\n");
  out.out(designStepsHelp());
  out.out("\nCommands:\n");
  for (const Command& command : commandTable())
    out.outf("  %-24s %s%s\n",
             command.file == CommandFile::None ? command.name : (std::string(command.name) + "=FILE").c_str(),
             command.help,
             command.file == CommandFile::Open   ? " (reads FILE)"
             : command.file == CommandFile::Save ? " (writes FILE)"
                                                 : "");
  out.out("\nParameters (label, page/group, default, values allowed):\n");
  for (const ParamInfo& param : paramTable()) {
    const std::string where = *param.page ? std::string(param.page) + "/" + param.group : "(no panel)";
    std::string values;
    for (size_t i = 0; i < param.enumNames.size(); ++i)
      values += (i ? ", " : " [") + std::to_string(i) + " " + param.enumNames[i] +
                (i + 1 == param.enumNames.size() ? "]" : "");
    if (param.range.bounded()) values += " (" + rangeText(param.range) + ")";
    out.outf("  %-20s %-32s %s%s\n", param.label, where.c_str(), paramDefaultText(param).c_str(), values.c_str());
  }
}

// One SVG per patch that has a sheet; false when one cannot be written.
bool writeFieldSvgs(const Scene& scene, const std::string& prefix) {
  for (int i = 0; i < static_cast<int>(scene.meshes.size()) && i < static_cast<int>(scene.sheetPatches.size()); ++i) {
    if (!scene.meshes[i] || !scene.sheetPatches[i]) continue;
    if (!writeFoldFieldSvg(*scene.meshes[i], *scene.sheetPatches[i], prefix + "_" + std::to_string(i) + ".svg"))
      return false;
  }
  return true;
}

void printSummary(const Scene& scene) {
  console().outf("patches: %d\n", scene.patchCount());
  for (int i = 0; i < scene.patchCount(); ++i) {
    size_t holes = scene.outlines[i].empty() ? 0 : scene.outlines[i].size() - 1;
    console().outf("patch %d: %zu loops (%zu holes), %zu folds, %zu arcs\n", i, scene.outlines[i].size(), holes,
                   scene.folds[i].size(), scene.sewingArcs[i].size());
  }
}

}  // namespace

namespace {

// "FILE" or "FILE,WIDTH,HEIGHT"; a name that itself has commas keeps them unless it ends in two
// whole numbers.
bool parseSnapshotValue(const std::string& value, std::string& file, int& width, int& height) {
  auto wholeNumber = [](const std::string& text) {
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
  };
  file = value;
  const size_t second = value.rfind(',');
  const size_t first = second == std::string::npos || second == 0 ? std::string::npos : value.rfind(',', second - 1);
  if (first != std::string::npos) {
    const std::string w = value.substr(first + 1, second - first - 1), h = value.substr(second + 1);
    if (wholeNumber(w) && wholeNumber(h)) {
      width = std::stoi(w);
      height = std::stoi(h);
      file = value.substr(0, first);
      if (width < 2 || height < 2 || width > kMaxSnapshotSide || height > kMaxSnapshotSide)
        return usageError("--snapshot size must be from 2 to " + std::to_string(kMaxSnapshotSide) +
                          " pixels each way: \"" + value + "\"");
    }
  }
  if (file.empty()) return usageError("--snapshot needs a file name");
  return true;
}

bool takesValue(const std::string& name) {
  return name == "set" || name == "field-svg" || name == "snapshot" || name == "script" || isDesignStep(name);
}

bool parseArguments(const std::vector<std::string>& args, const std::filesystem::path& startDir, bool inScript,
                    std::vector<CliStep>& steps, bool& wantsHelp);

// A script: one step per line, written as on the command line but without shell quoting; blank
// lines and lines starting with # are skipped.
bool parseScript(const std::string& file, const std::filesystem::path& startDir, std::vector<CliStep>& steps,
                 bool& wantsHelp) {
  std::ifstream in;
  if (openTextFile(file, in, std::ios::in) != TextFileOpen::Opened)
    return usageError("cannot read script \"" + file + "\"");
  std::vector<std::string> lines;
  std::string line;
  bool tooLong = false;
  for (int number = 1;; ++number) {
    if (!readLine(in, line, tooLong)) {
      if (tooLong)
        return usageError("script \"" + file + "\" line " + std::to_string(number) + " is longer than 1 MiB");
      break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    // "--option value" on one line is "--option=value".
    const size_t space = line.find_first_of(" \t");
    if (line.rfind("--", 0) == 0 && space != std::string::npos && line.find('=') > space) line[space] = '=';
    lines.push_back(line);
  }
  return parseArguments(lines, startDir, true, steps, wantsHelp);
}

bool parseArguments(const std::vector<std::string>& args, const std::filesystem::path& startDir, bool inScript,
                    std::vector<CliStep>& steps, bool& wantsHelp) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    CliStep step;
    step.argument = arg;
    if (arg == "--help" || arg == "-h") {
      wantsHelp = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      std::string value;
      if (equals != std::string::npos) {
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
      } else if (name == "snapshot") {
        step.kind = CliStep::Kind::Snapshot;
        std::string file;
        if (!parseSnapshotValue(value, file, step.width, step.height)) return false;
        step.file = resolve(startDir, file);
      } else if (name == "script") {
        if (inScript) return usageError("a script cannot run another script (\"" + arg + "\")");
        if (!parseScript(resolve(startDir, value), startDir, steps, wantsHelp)) return false;
        continue;
      } else if (isDesignStep(name)) {
        step.kind = CliStep::Kind::Design;
        std::string why;
        if (!parseDesignStep(name, value, step.design, why)) return usageError(why);
      } else {
        return usageError("unknown option \"" + arg + "\"");
      }
    } else if (endsWith(arg, ".xml") && arg.find('=') == std::string::npos) {
      step.kind = CliStep::Kind::Command;
      step.command = findCommand("Load Shapes");
      step.file = resolve(startDir, arg);
    } else if (!parseCommand(arg, startDir, step)) {
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace

bool parseCliSteps(const std::vector<std::string>& args, std::vector<CliStep>& steps, bool& wantsHelp) {
  wantsHelp = false;
  steps.clear();
  return parseArguments(args, std::filesystem::current_path(), false, steps, wantsHelp);
}

int runCli(const std::vector<std::string>& args) {
  std::vector<CliStep> steps;
  bool wantsHelp = false;
  if (!parseCliSteps(args, steps, wantsHelp)) return kCliUsage;
  if (wantsHelp) {
    printHelp();
    return kCliOk;
  }
  if (steps.empty()) {
    usageError("nothing to do");
    return kCliUsage;
  }
  Workbench& workbench = createWorkbench();
  int status = kCliOk;
  for (const CliStep& step : steps) {
    bool ok = true;
    switch (step.kind) {
      case CliStep::Kind::Set:
        ok = setParamFromText(workbench, *step.param, step.value, nullptr);
        break;
      case CliStep::Kind::Command:
        ok = step.command->run(workbench, step.file);
        break;
      case CliStep::Kind::Summary:
        printSummary(*workbench.scene);
        break;
      case CliStep::Kind::FieldSvg:
        ok = writeFieldSvgs(*workbench.scene, step.file);
        break;
      case CliStep::Kind::Snapshot:
        ok = makeParentFolders(step.file) && saveSnapshot(workbench, step.width, step.height, step.file);
        break;
      case CliStep::Kind::Design:
        ok = runDesignStep(workbench, step.design);
        break;
    }
    if (!ok) {
      console().errf("corvane-cli: step \"%s\" failed\n", step.argument.c_str());
      status = kCliStepFailed;
      break;
    }
  }
  destroyWorkbench();
  return status;
}

}  // namespace corvane
