// Where a staged write goes: a regular file is replaced, a link in its own folder is written
// through, and whatever else stands at the target is refused with the reason, untouched.

#include "numerics/staged_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// Binds a socket at `path`, which leaves a socket file there.
void makeSocket(const fs::path& path) {
  // Closing the descriptor does not remove the file that bind created, so the socket file is still
  // there when the write is tried.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array and snprintf cuts what does not fit, so the scratch path has
  // to be short for the socket to land at `path`.
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

// Each case builds its target in a fresh folder, tries one write of "new" and then checks the
// message, the return value and what is on disk. A case therefore needs just a setup function, an
// outcome and the expected message; the switch holds the checks that depend on the outcome.
TEST(StagedFile, WritesOnlyRegularFilesAndLinksThatStayInTheirFolder) {
  enum class Outcome { Written, WrittenThroughLink, Refused };
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get all they need
    // from `dir`.
    void (*make)(const fs::path& dir);  // prepares dir/target (and what it leads to)
    Outcome outcome;
    const char* failure;  // the end of the failure line; "$" stands for the target
  };
  const Case cases[] = {
      {"nothing there", [](const fs::path&) {}, Outcome::Written, ""},
      {"a regular file", [](const fs::path& d) { writeFile(d / "target", "old"); }, Outcome::Written, ""},
      {"a link to a file beside it",
       [](const fs::path& d) {
         writeFile(d / "real", "old");
         fs::create_symlink("real", d / "target");
       },
       Outcome::WrittenThroughLink, ""},
      {"a chain of links in the folder",
       [](const fs::path& d) {
         writeFile(d / "real", "old");
         fs::create_symlink("real", d / "middle");
         // An absolute link leads to a relative one, so both forms have to be resolved on the way
         // to the real file.
         fs::create_symlink(d / "middle", d / "target");
       },
       Outcome::WrittenThroughLink, ""},
      {"a dangling link in the folder", [](const fs::path& d) { fs::create_symlink("real", d / "target"); },
       Outcome::WrittenThroughLink, ""},
      {"a link out of the folder",
       [](const fs::path& d) {
         writeFile(d / "away" / "real", "old");
         fs::create_symlink("away/real", d / "target");
       },
       Outcome::Refused, "$ is a link that leads out of its folder"},
      {"a link up and back", [](const fs::path& d) {
         writeFile(d / "real", "old");
         // The text of this link climbs out of the folder but ends up back in it. It is accepted,
         // so the decision must rest on the resolved folder, not on a ".." in the link.
         fs::create_symlink("../" + d.filename().string() + "/real", d / "target");
       },
       Outcome::WrittenThroughLink, ""},
      {"a link to a device", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "target"); }, Outcome::Refused,
       "$ is a link that leads out of its folder"},
      {"a directory", [](const fs::path& d) { fs::create_directories(d / "target"); }, Outcome::Refused,
       "$ is not a regular file"},
      {"a FIFO", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "target").c_str(), 0600), 0); }, Outcome::Refused,
       "$ is not a regular file"},
      {"a socket", [](const fs::path& d) { makeSocket(d / "target"); }, Outcome::Refused, "$ is not a regular file"},
      {"a link to a FIFO beside it",
       [](const fs::path& d) {
         // The link itself stays in the folder, so the refusal must come from the type of what it
         // leads to. An ordinary open for writing would also wait here until some reader appeared.
         ASSERT_EQ(::mkfifo((d / "real").c_str(), 0600), 0);
         fs::create_symlink("real", d / "target");
       },
       Outcome::Refused, "$ is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path target = dir / "target";
    c.make(dir.path());
    // symlink_status does not follow links, so a link is recorded as a link, whatever it points
    // to.
    const auto before = fs::symlink_status(target).type();
    std::string failure;
    const bool written = writeTextFile(target.string(), "new", failure);
    std::string expected = c.failure;
    // Success cases have an empty text without "$", and then nothing is replaced.
    if (const size_t at = expected.find('$'); at != std::string::npos) expected.replace(at, 1, target.string());
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(written, c.outcome != Outcome::Refused);
    switch (c.outcome) {
      case Outcome::Written:
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(readFile(target), "new");
        break;
      case Outcome::WrittenThroughLink:
        // Renaming a new file over the target would turn the link into a regular file; the link
        // has to survive and the text has to arrive behind it. For the dangling link this means
        // that the write creates "real".
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
        EXPECT_EQ(readFile(dir / "real"), "new");
        break;
      case Outcome::Refused:
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        // Just one case creates this file; there a refusal must also leave the far end of the link
        // as it was.
        if (fs::exists(dir / "away" / "real")) EXPECT_EQ(readFile(dir / "away" / "real"), "old");
        break;
    }
    // Applies to every outcome: neither a finished nor a refused write may leave a temporary file
    // behind.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(StagedFile, AFailedWriteSaysWhy) {
  ScratchDir dir;
  struct Case {
    std::string target;
    std::string failure;
  };
  // The two names sit on either side of the limit: the longest is written, one byte more is
  // refused with both numbers in the message.
  const std::string longest(kLongestFileName, 'n'), tooLong(kLongestFileName + 1, 'n');
  const Case cases[] = {
      {(dir / "missing" / "x.txt").string(),
       "Failed to save file to : " + (dir / "missing" / "x.txt").string() + " (No such file or directory)"},
      {(dir / tooLong).string(), (dir / tooLong).string() + ": the file name is too long (" +
                                     std::to_string(tooLong.size()) + " bytes; at most " +
                                     std::to_string(kLongestFileName) + ")"},
      {(dir / longest).string(), ""},
  };
  for (const Case& c : cases) {
    std::string failure;
    // An empty failure text doubles as the mark of a case that should succeed.
    EXPECT_EQ(writeTextFile(c.target, "text", failure), c.failure.empty()) << c.target;
    EXPECT_EQ(failure, c.failure);
  }
}

}  // namespace
}  // namespace corvane
