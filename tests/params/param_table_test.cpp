/*
 * Checks the parameter table as the link between text and the fields of a Workbench. A test finds
 * a row by label, or by page and label, with findParams, sends text in through setParamFromText
 * and reads the result back with paramValueText, paramEditText or paramValue. Other tests walk
 * paramTable() itself to check labels, order, ranges and storage coverage. The rows are shared and
 * only read, while the values live in a Workbench local to the test, so no test sees a value set
 * by another.
 */
#include "params/param_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "model/workbench.h"
#include "model/workbench_params.h"

namespace corvane {
namespace {

TEST(ParamTable, FreshWorkbenchShowsTheDocumentedDefaults) {
  // Independent of the table: a few values read straight off the panels' documentation.
  struct Case {
    const char* label;
    const char* shown;
  };
  // A label that occurs on two pages is written as page/label here, because each entry has to
  // match exactly one row. "Thickness" and "thickness" are two different rows, so the lookup must
  // respect case.
  const Case cases[] = {
      {"mesh reso", "0.200"},
      {"extra iter", "0"},
      {"diffuse iter", "15"},
      {"width aniso", "0.500"},
      {"pattern aniso", "5.000"},
      {"true fold angle", "1"},
      {"meet fold angles", "0"},
      {"crease fold ratio", "0.500"},
      {"innerIter", "100"},
      {"Material/MeshMode", "NonlinearSurf"},
      {"SewMode", "Free"},
      {"Render/MeshMode", "SMOOTH_FILL"},
      {"TextureMode", "None"},
      {"kNN", "28"},
      {"seed ratio", "20"},
      {"maxmap", "-1.000"},
      {"diffuseScale", "0.009"},
      {"Thickness", "0.001"},
      {"thickness", "0.500"},
      {"testId", "-1"},
      {"Sketch Line", "1"},
      {"PtCloud/showCenterLine", "1"},
      {"SimpleUI/showCenterLine", "0"},
      {"showContour", "1"},
      {"lockW", "1000.000"},
      {"nSeg", "5"},
      {"clearColour", "1,1,1,1"},
      {"bk_color", "0x00000000"},
  };
  Workbench wb;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto rows = findParams(c.label);
    // Has to stop the test on failure, since rows[0] is read next and an unknown label gives an
    // empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(paramValueText(wb, *rows[0]), c.shown);
    // The value in a fresh Workbench and the default recorded in the table are compared with the
    // same text, so a changed initialiser and a stale table entry both show up.
    EXPECT_EQ(paramDefaultText(*rows[0]), c.shown);
  }
  EXPECT_EQ(wb.scene->selectedPatch, -1);
  EXPECT_EQ(wb.scene->patchCount(), 0);
}

TEST(ParamTable, BaseFieldWAndRegTermAreOneField) {
  Workbench wb;
  // The list returned by findParams is a temporary, but the reference binds to the row its pointer
  // leads to, not to the list. With at(0) an unknown label throws instead of reading past the end.
  const ParamInfo& baseField = *findParams("base field w").at(0);
  const ParamInfo& regTerm = *findParams("w_regTerm").at(0);
  ASSERT_TRUE(setParamFromText(wb, baseField, "0.25", nullptr));
  EXPECT_EQ(paramValueText(wb, regTerm), "0.250");
  ASSERT_TRUE(setParamFromText(wb, regTerm, "1.5", nullptr));
  EXPECT_DOUBLE_EQ(wb.sheetParams.w_regTerm, 1.5);
  EXPECT_EQ(paramValueText(wb, baseField), "1.500");
}

TEST(ParamTable, LabelsAreUniqueWithinAPageAndMembersAreCamelCase) {
  std::set<std::string> seen;
  for (const ParamInfo& row : paramTable()) {
    SCOPED_TRACE(row.label);
    // The page is part of the key because a label such as "MeshMode" may occur once on each of
    // several pages. insert() reports false in .second for a key already seen.
    EXPECT_TRUE(seen.insert(std::string(row.page) + "/" + row.label).second);
    EXPECT_EQ(std::strchr(row.member, ' '), nullptr);
    if (row.kind == ParamKind::Double) EXPECT_STREQ(row.format, "%.3f");
    // Checks both directions: an enum row without names fails, and so does a row of another kind
    // that has names.
    EXPECT_EQ(row.kind == ParamKind::Enum, !row.enumNames.empty());
  }
  EXPECT_STREQ(findParams("mesh reso").at(0)->member, "meshReso");
  EXPECT_STREQ(findParams("PtCloud/showCenterLine").at(0)->member, "showRodCenterLine");
}

// Tells whether a pointer to member belongs to Record, and if so yields the type of the field. The
// match is on the exact class: a field inherited from a base has the type F Base::* and would
// count as not belonging to Record.
template <class Pointer, class Record>
struct MemberOf : std::false_type {};
template <class F, class Record>
struct MemberOf<F Record::*, Record> : std::true_type {
  using Field = F;
};

// Every field of the records is in the table: the fields the table names, laid out by their
// offsets, must tile each record with nothing between them but alignment padding.
template <class Record>
void expectTableCoversRecord(const char* name) {
  SCOPED_TRACE(name);
  Workbench wb;
  Record* record = nullptr;
  // Must be if constexpr: the two records have different types, so the assignment of the other
  // branch would not compile. Any type but SheetParams takes the second branch, so a third record
  // needs a branch of its own.
  if constexpr (std::is_same_v<Record, SheetParams>)
    record = &wb.sheetParams;
  else
    record = &wb.renderOptions;
  struct Span {
    size_t begin, size, align;
  };
  // Keyed by offset, which sorts the fields into storage order whatever the order of the rows. Two
  // rows for one field, such as "base field w" and "w_regTerm", fall on the same key and count
  // once.
  std::map<size_t, Span> spans;
  for (const ParamInfo& row : paramTable()) {
    std::visit(
        [&](auto member) {
          // The visitor is instantiated for every alternative of row.field, so rows of the other
          // record are dropped at compile time and record->*member is formed only where it is
          // valid.
          if constexpr (MemberOf<decltype(member), Record>::value) {
            using Field = typename MemberOf<decltype(member), Record>::Field;
            const size_t offset =
                reinterpret_cast<const char*>(&(record->*member)) - reinterpret_cast<const char*>(record);
            spans[offset] = Span{offset, sizeof(Field), alignof(Field)};
          }
        },
        row.field);
  }
  size_t end = 0;
  for (const auto& [offset, span] : spans) {
    // Rounds the end of the previous field up to the alignment of this one. With end = 4 and an
    // 8-byte double next, (4 + 7) / 8 * 8 = 8 is the only offset accepted; finding it at 16 means
    // the table lacks something in between.
    const size_t aligned = (end + span.align - 1) / span.align * span.align;
    EXPECT_EQ(offset, aligned) << "a field between byte " << end << " and " << offset << " is missing";
    end = offset + span.size;
  }
  // The loop sees only gaps in front of a field, so the tail is checked here: an end of 20 with
  // alignment 8 rounds up to 24, which must be the size of the record.
  EXPECT_EQ((end + alignof(Record) - 1) / alignof(Record) * alignof(Record), sizeof(Record));
}

TEST(ParamTable, CoversEveryFieldOfBothRecords) {
  expectTableCoversRecord<SheetParams>("SheetParams");
  expectTableCoversRecord<RenderOptions>("RenderOptions");
}

TEST(ParamTable, PanelOrderStartsEveryPageWithItsFirstCategory) {
  std::map<std::string, std::vector<std::pair<int, std::string>>> categories;
  for (const ParamInfo& row : paramTable()) {
    if (!*row.page) continue;
    auto& list = categories[row.page];
    // Adds an entry only when the category differs from that of the previous row on the page, so
    // categories 0, 0, 1 give two entries. A category that is split up and resumes later appears
    // twice and breaks the comparison below. The group title comes from the first row of each run.
    if (list.empty() || list.back().first != row.category) list.push_back({row.category, row.group});
  }
  // Categories 0 and 1 have the same title, so only the number keeps them apart.
  const std::vector<std::pair<int, std::string>> simpleUi = {
      {0, "primitive edit"}, {1, "primitive edit"}, {2, "test singularity"}};
  EXPECT_EQ(categories["SimpleUI"], simpleUi);
  const std::vector<std::pair<int, std::string>> material = {{0, "sheet params"},   {1, "soft fold"},
                                                             {2, "sew params"},     {3, "Common params"},
                                                             {4, "shape matching"}, {5, "making"}};
  EXPECT_EQ(categories["Material"], material);
  // The test-singularity group lists its fields in panel order, not storage order.
  std::string order;
  for (const ParamInfo& row : paramTable())
    if (std::strcmp(row.group, "test singularity") == 0) order += std::string(row.label) + " ";
  EXPECT_EQ(order, "N a b c d alpha1 theta1 alpha2 theta2 ");
}

TEST(ParamTable, ParsesEveryKindAndRejectsBadText) {
  struct Case {
    const char* label;
    const char* text;
    bool ok;
    const char* shown;  // after a successful set
  };
  // Hexadecimal is accepted for the int colour alone, not for doubles, ints, enums or the
  // four-part colour. Ints may use an exponent if the result is whole: "1e1" is 10, "2.5" is
  // refused. Enums take a name or an index, so "2" shows as "Oppo Normal". "1e400" is too large
  // for a double and "99999999999" for a 32-bit int.
  const Case cases[] = {
      {"mesh reso", "0.05", true, "0.050"},
      {"mesh reso", "1e-1", true, "0.100"},
      {"mesh reso", "abc", false, nullptr},
      {"mesh reso", "", false, nullptr},
      {"mesh reso", "0.1x", false, nullptr},
      {"mesh reso", "nan", false, nullptr},
      {"mesh reso", "inf", false, nullptr},
      {"mesh reso", "0x10", false, nullptr},
      {"mesh reso", "1e400", false, nullptr},
      {"mesh reso", "+.5", true, "0.500"},
      {"mesh reso", " 2. ", true, "2.000"},
      {"extra iter", "+3", true, "3"},
      {"extra iter", "1e1", true, "10"},
      {"extra iter", "0x3", false, nullptr},
      {"SewMode", "0x1", false, nullptr},
      {"clearColour", "0x1,0,0,1", false, nullptr},
      {"extra iter", "3", true, "3"},
      {"extra iter", "2.5", false, nullptr},
      {"extra iter", "99999999999", false, nullptr},
      {"BFT Fold", "true", true, "1"},
      {"BFT Fold", "0", true, "0"},
      {"BFT Fold", "2", false, nullptr},
      {"SewMode", "Same Frame", true, "Same Frame"},
      {"SewMode", "2", true, "Oppo Normal"},
      {"SewMode", "4", false, nullptr},
      {"SewMode", "Bogus", false, nullptr},
      {"showStreamline", "lines", true, "lines"},
      {"showStreamline", "1", true, "image"},
      {"showStreamline", "3", false, nullptr},
      {"bk_color", "0x00FF8000", true, "0x00FF8000"},
      {"bk_color", "255", true, "0x000000FF"},
      {"bk_color", "0xZZ", false, nullptr},
      {"clearColour", "0.5, 0, 0, 1", true, "0.5,0,0,1"},
      {"clearColour", "1,2,3", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + "=" + c.text);
    Workbench wb;
    const ParamInfo& row = *findParams(c.label).at(0);
    // Taken before the set, to show that refused text leaves the old value in place.
    const std::string before = paramValueText(wb, row);
    std::string why;
    EXPECT_EQ(setParamFromText(wb, row, c.text, &why), c.ok);
    if (c.ok) {
      // Reads c.shown only for accepted text. The refused cases hold nullptr there, and comparing
      // a std::string with a null pointer is undefined, so an accepted case needs a real string.
      EXPECT_EQ(paramValueText(wb, row), c.shown);
    } else {
      EXPECT_EQ(paramValueText(wb, row), before);
      EXPECT_NE(why.find(c.label), std::string::npos) << why;
    }
  }
}

TEST(ParamTable, ValuesOutsideTheirRangeAreRefusedNamingIt) {
  // The messages tell open bounds from closed ones, as in (0, 180], and repeat the text as typed:
  // "2e9", not 2000000000. That value still fits a 32-bit int, so it is the range that refuses it
  // and not the conversion.
  const struct {
    const char* label;
    const char* text;
    bool ok;
    const char* why;
  } cases[] = {
      {"mesh reso", "0", false, "\"mesh reso\" must be greater than 0, not 0"},
      {"mesh reso", "1e-9", true, ""},
      {"extra iter", "-1", false, "\"extra iter\" must be in [0, 20], not -1"},
      {"extra iter", "20", true, ""},
      {"iter", "10000", true, ""},
      {"iter", "2e9", false, "\"iter\" must be in [0, 10000], not 2e9"},
      {"diffuse iter", "1001", false, "\"diffuse iter\" must be in [0, 1000], not 1001"},
      {"innerIter", "10001", false, "\"innerIter\" must be in [0, 10000], not 10001"},
      {"SmoothIter", "1e3", true, ""},
      {"SmoothIter", "1001", false, "\"SmoothIter\" must be in [0, 1000], not 1001"},
      {"speedDamp", "1.5", false, "\"speedDamp\" must be in [0, 1], not 1.5"},
      {"speedDamp", "1", true, ""},
      {"maxBendAng", "0", false, "\"maxBendAng\" must be in (0, 180], not 0"},
      {"allBend", "-180", true, ""},
      {"currentFoldWidth", "1.01", false, "\"currentFoldWidth\" must be in [0, 1], not 1.01"},
      {"kNN", "0", false, "\"kNN\" must be at least 1, not 0"},
      {"gravity", "-9.81", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + "=" + c.text);
    Workbench wb;
    const ParamInfo& row = *findParams(c.label).at(0);
    const std::string before = paramValueText(wb, row);
    std::string why;
    EXPECT_EQ(setParamFromText(wb, row, c.text, &why), c.ok);
    // Also covers the accepted cases, where the message must stay empty.
    EXPECT_EQ(why, c.why);
    if (!c.ok) EXPECT_EQ(paramValueText(wb, row), before);
  }
  // Every default lies in its own range.
  const Workbench defaults;
  for (const ParamInfo& row : paramTable())
    EXPECT_TRUE(row.range.contains(paramValue(defaults, row))) << row.label << " " << rangeText(row.range);
}

// What an editor starts from must commit back unchanged: a double keeps every bit, although the
// grid shows it with three decimals.
TEST(ParamTable, EditTextCommitsBackTheSameValue) {
  // A null edit means the exact digits are not checked, only that they lead back to the same
  // value.
  const struct {
    const char* label;
    double value;
    const char* shown;
    const char* edit;
  } cases[] = {
      {"mesh reso", 0.2, "0.200", "0.2"},       {"mesh reso", 0.0005, "0.001", "0.0005"},
      {"Thickness", 1.0 / 3, "0.333", nullptr}, {"gravity", -9.81, "-9.810", "-9.81"},
      {"lockW", 1e-9, "0.000", "1e-09"},        {"lockW", 123456789.125, "123456789.125", "123456789.125"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.shown);
    Workbench wb;
    const ParamInfo& row = *findParams(c.label).at(0);
    const ParamRecords records = paramRecords(wb);
    // Writes the field directly, past the text parser, after records was taken; the reads below
    // must still see the new value. std::get throws for a row that is not a double of SheetParams,
    // so only such labels belong in the cases.
    wb.sheetParams.*std::get<double SheetParams::*>(row.field) = c.value;
    EXPECT_EQ(paramValueText(records, row), c.shown);
    const std::string edit = paramEditText(records, row);
    if (c.edit) {
      EXPECT_EQ(edit, c.edit);
    }
    ASSERT_TRUE(setParamFromText(records, row, edit, nullptr));
    // Compared exactly, without a tolerance. Committing the grid text instead would turn 0.0005
    // into 0.001.
    EXPECT_EQ(paramValue(records, row), c.value);
  }
  // Other kinds edit what they show.
  Workbench wb;
  for (const char* label : {"extra iter", "BFT Fold", "SewMode", "Render/MeshMode", "bk_color", "kNN"}) {
    const ParamInfo& row = *findParams(label).at(0);
    EXPECT_EQ(paramEditText(paramRecords(wb), row), paramValueText(wb, row)) << label;
  }
}

// An int colour is the RGB(r, g, b) value of Windows: red in the low byte, blue in the third.
TEST(ParamTable, ColourValuesHoldRedLowBlueHigh) {
  const struct {
    int value;
    ColourChannels channels;
  } cases[] = {
      {0x000000FF, {255, 0, 0}},   {0x0000FF00, {0, 255, 0}},        {0x00FF0000, {0, 0, 255}},
      {0x00FF8000, {0, 128, 255}}, {0x00102030, {0x30, 0x20, 0x10}}, {0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ColourChannels got = colourChannels(c.value);
    EXPECT_EQ(got.red, c.channels.red);
    EXPECT_EQ(got.green, c.channels.green);
    EXPECT_EQ(got.blue, c.channels.blue);
    EXPECT_EQ(colourValue(c.channels), c.value);
  }
  // The text form names the same value.
  Workbench wb;
  const ParamInfo& row = *findParams("bk_color").at(0);
  ASSERT_TRUE(setParamFromText(wb, row, "0x00FF8000", nullptr));
  EXPECT_EQ(colourChannels(wb.renderOptions.bk_color).blue, 255);
  // Channels outside 0 to 255 keep their low eight bits and are not clamped: 257 becomes 0x01 in
  // the red byte and -1 becomes 0xFF in the green one.
  EXPECT_EQ(colourValue({256 + 1, -1, 0}), 0x0000FF01);
}

// A bare label returns the matches from all pages, so a caller that needs one row has to check the
// count. A page prefix must fit as well: "mesh reso" exists, but not on the Render page.
TEST(ParamTable, AmbiguousLabelsNeedTheirPage) {
  EXPECT_EQ(findParams("MeshMode").size(), 2u);
  EXPECT_EQ(findParams("showCenterLine").size(), 2u);
  EXPECT_EQ(findParams("Render/MeshMode").size(), 1u);
  EXPECT_TRUE(findParams("no such label").empty());
  EXPECT_TRUE(findParams("Render/mesh reso").empty());
}

}  // namespace
}  // namespace corvane
