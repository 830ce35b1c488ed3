/*
 * Runs the command-line program in a scratch folder and judges it by exit status, console text and
 * the files left behind. One test feeds it a table of bad arguments, the other a single run with
 * several cut-file options. Both pass the tote project by its full path, while output names are
 * relative to the scratch folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cut_file_readers.h"

namespace corvane {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::ScratchDir;

const std::string kTote = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

struct BadArgument {
  const char* name;
  std::vector<std::string> args;
  // A fragment to find in the error text, not the whole of it; the `--set` rows give only the
  // parameter's name.
  const char* message;
};

TEST(CutCli, BadArgumentsAreUsageErrors) {
  ScratchDir dir;
  const BadArgument cases[] = {
      {"unknown paper", {kTote, "--cut-pdf=x.pdf,A5"}, "--cut-pdf paper must be A4 or Letter, not \"A5\""},
      {"paper without a file", {kTote, "--cut-pdf=,Letter"}, "--cut-pdf needs a file name"},
      {"svg without a file", {kTote, "--cut-svg="}, "--cut-svg needs a file name"},
      {"dxf without a file", {kTote, "--cut-dxf="}, "--cut-dxf needs a file name"},
      {"unit not above 0", {"--set=unit=0", kTote}, "unit"},
      {"negative allowance", {"--set=seam allowance=-1", kTote}, "seam allowance"},
  };
  for (const BadArgument& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = runCli(dir.path(), c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The cases share one folder, so a file left by one row fails the later rows too.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing is written before a usage error";
  }
}

// The three steps write the tote's cut files, Letter pages where asked, and a file name with
// commas ending in .pdf is all file name.
TEST(CutCli, WritesTheThreeFormats) {
  ScratchDir dir;
  const CliRun run =
      runCli(dir.path(), {kTote, "--set=unit=50", "--cut-svg=out/tote.svg", "--cut-pdf=out/tote.pdf,letter",
                          "--cut-dxf=out/tote.dxf", "--cut-pdf=out/a,b.pdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("cut file " + (dir / "out/tote.svg").string() + ": 2 patches, 420 x 290 mm"),
            std::string::npos)
      << run.out;
  // Split at its comma, `out/a,b.pdf` would name a paper `b.pdf` and end in status 2, as
  // `x.pdf,A5` does above.
  for (const char* file : {"out/tote.svg", "out/tote.pdf", "out/tote.dxf", "out/a,b.pdf"})
    EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
  // The page size is read back from the PDF itself, so this test needs `pdfinfo` installed.
  std::string info;
  ASSERT_TRUE(testing::runCommand("pdfinfo '" + (dir / "out/tote.pdf").string() + "'", info));
  EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
}

}  // namespace
}  // namespace corvane
