/*
 * Runs the reader over in-memory text and pins down the order of calls it expects. Attaching takes
 * the leading declaration, peekTag looks ahead without moving, and openTag goes one level down.
 * readContent then copies text up to the matching closing tag but leaves that tag unread, so
 * closeTag still has to follow.
 */
#include "files/xml_stream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane {
namespace {

using Reader = xml_istream<std::istringstream>;

TEST(XmlStream, AttachConsumesTheDeclarationAndPeekDoesNotConsume) {
  std::istringstream in("<?xml version=1 ?>\n<PATCH>\n<reso>0.2</reso>\n</PATCH>\n");
  Reader reader(in);
  EXPECT_TRUE(reader.hasVersion());
  EXPECT_EQ(reader.peekTag(), "PATCH");
  EXPECT_EQ(reader.peekTag(), "PATCH");
  reader.openTag();
  EXPECT_EQ(reader.depth(), 1);
  EXPECT_EQ(reader.peekTag(), "reso");
  reader.openTag();
  std::string content;
  ASSERT_TRUE(reader.readContent(content));
  EXPECT_EQ(content, "0.2");
  EXPECT_EQ(reader.depth(), 2);  // the element stays open
  EXPECT_EQ(reader.peekTag(), "/reso");
  reader.closeTag();
  EXPECT_EQ(reader.peekTag(), "/PATCH");
  reader.closeTag();
  EXPECT_EQ(reader.depth(), 0);
  EXPECT_EQ(reader.peekTag(), "");
}

TEST(XmlStream, ContentKeepsNestedTagsAndTextVerbatim) {
  struct Case {
    const char* name;
    const char* text;
    const char* content;
  };
  // The third case needs nesting to be counted: stopping at the first </a> would return "1<a>2"
  // instead of "1<a>2</a>3".
  const Case cases[] = {
      {"plain", "<?x?><a>hello world</a>", "hello world"},
      {"nested", "<?x?><a> x <b>y</b> <c>w</c> z </a>", " x <b>y</b> <c>w</c> z "},
      {"same name nested", "<?x?><a>1<a>2</a>3</a>", "1<a>2</a>3"},
      {"empty", "<?x?><a></a>", ""},
      {"blank lines", "<?x?><a>\n\n p\\q.skt \n</a>", "\n\n p\\q.skt \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    Reader reader(in);
    reader.openTag();
    std::string content;
    ASSERT_TRUE(reader.readContent(content));
    EXPECT_EQ(content, c.content);
    EXPECT_EQ(reader.peekTag(), "/a");
  }
}

TEST(XmlStream, MissingClosingTagStopsAtEndOfInput) {
  // Four ways to lack the end: no tag at all, a closing tag of another name, a complete inner
  // element, and a closing tag cut off before its bracket.
  const char* texts[] = {"<?x?><a>0.2", "<?x?><a>0.2</b>", "<?x?><a>0.2<b></b>", "<?x?><a>0.2</a"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::istringstream in(text);
    Reader reader(in);
    reader.openTag();
    std::string content;
    EXPECT_FALSE(reader.readContent(content));
    EXPECT_TRUE(reader.atEnd());
  }
}

TEST(XmlStream, TagTextIsUnparsed) {
  // The stray text before each tag is skipped, while spaces inside the brackets stay part of the
  // name, so "PATCH " differs from "PATCH".
  std::istringstream in("<?xml version=1 ?>junk<PATCH >text< PATCH>");
  Reader reader(in);
  EXPECT_EQ(reader.peekTag(), "PATCH ");
  reader.openTag();
  EXPECT_EQ(reader.peekTag(), " PATCH");
}

}  // namespace
}  // namespace corvane
