/*
 * Passes the arguments after the program name to runCli.
 */
#include "cli/cli_steps.h"

int main(int argc, char** argv) { return corvane::runCli(std::vector<std::string>(argv + 1, argv + argc)); }
