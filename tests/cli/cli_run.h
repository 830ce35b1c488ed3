#pragma once
// Running corvane-cli as a separate program, as a user or a script runs it.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace corvane::testing {

struct CliRun {
  int status;
  std::string out, err;
};

inline std::string shellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

inline CliRun runCli(const std::filesystem::path& workDir, const std::vector<std::string>& args) {
  std::string command = "cd " + shellQuote(workDir.string()) + " && " + shellQuote(CORVANE_CLI_PATH);
  for (const auto& arg : args) command += " " + shellQuote(arg);
  const std::filesystem::path out = workDir / ".cli-out", err = workDir / ".cli-err";
  command += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
  const int raw = std::system(command.c_str());
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace corvane::testing
