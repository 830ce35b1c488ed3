#pragma once
// Running corvane-cli as a separate program, as a user or a script runs it.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The same in a child process whose address space is limited to `addressSpace` bytes (RLIMIT_AS),
// with one OpenMP and one BLAS thread so that what the program needs before it starts working does
// not depend on the machine's cores. Programs built with the sanitizers cannot run so limited.
inline CliRun runCliWithAddressSpace(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                                     rlim_t addressSpace) {
  const std::filesystem::path out = workDir / ".cli-out", err = workDir / ".cli-err";
  std::vector<std::string> argv{CORVANE_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit limit{addressSpace, addressSpace};
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(workDir.c_str()) != 0 ||
        setenv("OMP_NUM_THREADS", "1", 1) != 0 || setenv("OPENBLAS_NUM_THREADS", "1", 1) != 0 ||
        setrlimit(RLIMIT_AS, &limit) != 0)
      _exit(127);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int raw = 0;
  if (child < 0 || waitpid(child, &raw, 0) != child) return {-1, "", ""};
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace corvane::testing
