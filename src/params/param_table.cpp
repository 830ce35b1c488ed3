/*
 * Builds one static table of rows, each tying a label to a pointer-to-member and a kind, and uses
 * it to find, print, parse and store tunable values. A row holds no address of its own: fieldOf
 * joins it with the caller's ParamRecords to reach the live field, so one table serves any set of
 * records. Text goes in through setParamFromText, which trims, parses by kind, checks the range
 * and only then stores. It comes back out through paramValueText for display or paramEditText for
 * editing. The kind of a row must agree with the type of its member, since the readers pick the
 * pointer type by kind.
 */
#include "params/param_table.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

#include "numerics/text_input.h"

namespace corvane {

namespace {

// Collects rows in call order. The page, group and category set last are stamped on each row added
// after them, so the order of calls in buildTable decides where a row appears.
class TableBuilder {
 public:
  // Numbers categories from 0 on each page: a change of page resets the count to -1 before the
  // increment. All categories of a page must therefore follow one another; returning to an earlier
  // page would start again at 0 and reuse its numbers.
  void category(const char* page, const char* group) {
    if (std::strcmp(page, page_) != 0) category_ = -1;
    page_ = page;
    group_ = group;
    ++category_;
  }
  // Rows added after this have an empty page, which findParams takes as a sign that they can be
  // reached by bare label only.
  void hidden() {
    page_ = "";
    group_ = "";
    category_ = -1;
  }
  void add(const char* label, const char* member, ParamKind kind, ParamField field,
           std::vector<const char*> enumNames = {}) {
    // The values follow the field order of ParamInfo. The range is left out, so a row accepts any
    // number until one of the range calls below bounds it.
    rows_.push_back(ParamInfo{label, member, kind, field, page_, group_, category_, std::move(enumNames),
                              kind == ParamKind::Double ? "%.3f" : ""});
  }
  // Bounds the row added last.
  void range(double low, double high, bool lowOpen = false) { rows_.back().range = ParamRange{low, high, lowOpen}; }
  // Like every range call, this changes rows_.back(), so it must come directly after the row it
  // bounds, and at least one row must exist.
  void atLeast(double low) { range(low, kNoBound); }
  void above(double low) { range(low, kNoBound, true); }
  void range(const ParamRange& r) { rows_.back().range = r; }
  // Moves the rows out, so it has to be the last call on a builder.
  std::vector<ParamInfo> take() { return std::move(rows_); }

  // Infinity needs no special case in ParamRange::contains, because every finite value lies below
  // it, and rangeText leaves out an end that is not finite.
  static constexpr double kNoBound = std::numeric_limits<double>::infinity();

 private:
  std::vector<ParamInfo> rows_;
  const char* page_ = "";
  const char* group_ = "";
  int category_ = -1;
};

// #member records the C++ name as text. A braced list of enum names is split at its commas by the
// preprocessor and put together again by __VA_ARGS__; the ## drops the comma before it when a row
// has no list. The compiler does not compare kind with the member's type: a Double row on an int
// field would build, then throw std::bad_variant_access when read.
#define SHEET(label, member, kind, ...) b.add(label, #member, ParamKind::kind, &SheetParams::member, ##__VA_ARGS__)
#define RENDER(label, member, kind, ...) b.add(label, #member, ParamKind::kind, &RenderOptions::member, ##__VA_ARGS__)

// The order of the calls is the order of the finished table, and a bound belongs to the row just
// above it.
std::vector<ParamInfo> buildTable() {
  TableBuilder b;

  b.category("Render", "Global Render Option");
  // An enum name's position is the stored value, so reordering a list changes the meaning of
  // stored numbers: SMOOTH_FILL is at index 1, the default of RenderOptions::MeshMode.
  RENDER("MeshMode", MeshMode, Enum, {"FLAT_FILL", "SMOOTH_FILL", "WIRE_FRAME", "SOLID_LINE", "POINTS", "NONE"});
  RENDER("TextureMode", TextureMode, Enum, {"None", "cloth", "Paper2", "leather"});
  RENDER("SmoothShade", SmoothShade, Bool);
  RENDER("UseSharpNor", UseSharpNor, Bool);
  RENDER("UseTextureIn2D", UseTextureIn2D, Bool);
  RENDER("bk_color", bk_color, Colour);
  RENDER("axisLen", axisLen, Double);
  b.atLeast(0);
  RENDER("ShowGroud", ShowGroud, Bool);
  RENDER("VtIDCoord", VtIDCoord, Bool);
  RENDER("regionId", regionId, Int);
  RENDER("foldCheckA", foldCheckA, Double);
  RENDER("foldCheckT", foldCheckT, Double);

  b.category("Material", "sheet params");
  SHEET("thickness", thickness, Double);
  b.atLeast(0);
  SHEET("resolution", resolution, Int);
  b.atLeast(1);
  b.category("Material", "soft fold");
  SHEET("mesh reso", meshReso, Double);
  b.above(0);
  SHEET("extra iter", extraIter, Int);
  b.range(0, kMostExtraIterations);
  SHEET("diffuse iter", diffuseIter, Int);
  b.range(0, kMostDiffusePasses);
  SHEET("width aniso", widthAniso, Double);
  b.atLeast(0);
  SHEET("pattern aniso", patternAniso, Double);
  b.above(0);
  SHEET("feature w", featureW, Double);
  b.atLeast(0);
  SHEET("base field w", w_regTerm, Double);
  SHEET("diffuseNotSmooth", diffuseNotSmooth, Bool);
  SHEET("BFT Fold", bftFold, Bool);
  SHEET("PostSimulation", PostSimulation, Bool);
  SHEET("UniformField", UniformField, Bool);
  SHEET("RepVecField", RepVecField, Bool);
  SHEET("NearestNeiFoldlet", NearestNeiFoldlet, Bool);
  SHEET("NeiFoldletOpti", NeiFoldletOpti, Bool);
  SHEET("EigenSummation", EigenSummation, Bool);
  SHEET("XformBlending", XformBlending, Bool);
  SHEET("true fold angle", trueFoldAngle, Bool);
  SHEET("meet fold angles", meetFoldAngles, Bool);
  SHEET("crease fold ratio", creaseFoldRatio, Double);
  b.range(0, 1);
  b.category("Material", "sew params");
  SHEET("SewMode", SewMode, Enum, {"Free", "Same Normal", "Oppo Normal", "Same Frame"});
  b.category("Material", "Common params");
  SHEET(
      "MeshMode", MeshMode, Enum,
      {"Appro DQ interpo", "ScLerp", "Seperate R,T", "DQ variational", "Shape Matching", "Nonlinear", "NonlinearSurf"});
  SHEET("innerIter", innerIter, Int);
  b.range(0, kMostMinimiserIterations);
  SHEET("w_regTerm", w_regTerm, Double);
  SHEET("w_compress", w_compress, Double);
  SHEET("w_thickness", w_thickness, Double);
  SHEET("w_collide", w_collide, Double);
  SHEET("w_bending", w_bending, Double);
  SHEET("w_normalCons", w_normalCons, Double);
  SHEET("foldStep", foldStep, Int);
  b.atLeast(0);
  SHEET("heightScale", heightScale, Bool);
  SHEET("initByFold", initByFold, Bool);
  b.category("Material", "shape matching");
  SHEET("iter", iter, Int);
  b.range(0, kMostSimulationIterations);
  SHEET("tStep", tStep, Double);
  b.above(0);
  SHEET("gravity", gravity, Double);
  SHEET("stiffness", stiffness, Double);
  b.atLeast(0);
  SHEET("speedDamp", speedDamp, Double);
  b.range(0, 1);
  SHEET("lockW", lockW, Double);
  SHEET("stopSpeedThresh", stopSpeedThresh, Double);
  SHEET("directPhysics", directPhysics, Bool);
  b.category("Material", "making");
  SHEET("unit", unitMm, Double);
  b.above(0);
  SHEET("seam allowance", seamAllowanceMm, Double);
  b.atLeast(0);

  b.category("SimpleUI", "primitive edit");
  RENDER("snapOn", snapOn, Bool);
  RENDER("showTargetShp", showTargetShp, Bool);
  RENDER("showFrame", showFrame, Bool);
  RENDER("showMesh", showMesh, Bool);
  RENDER("showGoals", showGoals, Bool);
  RENDER("showDistort", showDistort, Bool);
  RENDER("showCollide", showCollide, Bool);
  RENDER("showFoldlet", showFoldlet, Bool);
  RENDER("showStreamline", showStreamline, Enum, {"off", "image", "lines"});
  RENDER("showFoldletArrow", showFoldletArrow, Bool);
  RENDER("showAngleField", showAngleField, Bool);
  RENDER("showFoldHint", showFoldHint, Bool);
  RENDER("showSew", showSew, Bool);
  RENDER("showPrinciDir", showPrinciDir, Bool);
  RENDER("showLocalFolds", showLocalFolds, Bool);
  RENDER("showGaussK", showGaussK, Bool);
  RENDER("showStretch", showStretch, Bool);
  RENDER("showVFrame", showVFrame, Bool);
  RENDER("showContour", showContour, Bool);
  RENDER("showAnisoRegion", showAnisoRegion, Bool);
  RENDER("showSeed", showSeed, Bool);
  RENDER("showPSLG", showPSLG, Bool);
  RENDER("showCenterLine", showCenterLine, Bool);
  RENDER("showStroke3d", showStroke3d, Bool);
  RENDER("seed ratio", seedRatio, Int);
  b.atLeast(0);
  RENDER("sharpNorThres", sharpNorThres, Double);
  RENDER("FlatCurvThres", FlatCurvThres, Double);
  RENDER("prinDirLvl", prinDirLvl, Int);
  b.atLeast(0);
  RENDER("showBorder3d", showBorder3d, Bool);
  // The same title again still opens a new category, number 1 after 0 on this page, so the number
  // and not the title tells the two apart.
  b.category("SimpleUI", "primitive edit");
  SHEET("allBend", allBend, Double);
  b.range(kFoldDegreesRange);
  SHEET("allSharp", allSharp, Double);
  b.range(kFoldWidthRange);
  SHEET("allBendScale", allBendScale, Double);
  RENDER("maxmap", maxmap, Double);
  SHEET("diffuseScale", diffuseScale, Double);
  b.atLeast(0);
  SHEET("angStep", angStep, Double);
  SHEET("transStep", transStep, Double);
  SHEET("translateMode", translateMode, Bool);
  SHEET("Manually", Manually, Bool);
  SHEET("SewingArc", SewingArc, Bool);
  SHEET("testId", testId, Int);
  SHEET("SmoothIter", SmoothIter, Int);
  b.range(0, kMostSmoothingSweeps);
  SHEET("Sketch Line", sketchLine, Bool);
  SHEET("multi select", multiSelect, Bool);
  SHEET("samplePixs", samplePixs, Double);
  b.above(0);
  SHEET("defaultFoldAngle", defaultFoldAngle, Double);
  b.range(kFoldDegreesRange);
  SHEET("defaultFoldWidth", defaultFoldWidth, Double);
  b.range(kFoldWidthRange);
  SHEET("factorS2W", factorS2W, Double);
  SHEET("maxBendAng", maxBendAng, Double);
  // The open low end refuses 0 itself while 180 is accepted; rangeText writes this as "in (0,
  // 180]".
  b.range(0, 180, true);
  SHEET("maxBendWidth", maxBendWidth, Double);
  b.range(0, 1, true);
  b.category("SimpleUI", "test singularity");
  SHEET("N", N, Double);
  SHEET("a", a, Double);
  SHEET("b", b, Double);
  SHEET("c", c, Double);
  SHEET("d", d, Double);
  SHEET("alpha1", alpha1, Double);
  SHEET("theta1", theta1, Double);
  SHEET("alpha2", alpha2, Double);
  SHEET("theta2", theta2, Double);

  b.category("PtCloud", "cloud/Rod Show");
  RENDER("showFoldDirs", showFoldDirs, Bool);
  RENDER("showFoldDir2", showFoldDir2, Bool);
  RENDER("showHalf", showHalf, Bool);
  RENDER("showHalfXorY", showHalfXorY, Bool);
  RENDER("showHalfPlus", showHalfPlus, Bool);
  RENDER("showColoredRod", showColoredRod, Bool);
  // Label and member differ here. The bare label also matches the SimpleUI row, so
  // "PtCloud/showCenterLine" is needed to name this one alone.
  RENDER("showCenterLine", showRodCenterLine, Bool);
  RENDER("showHinge", showHinge, Bool);
  b.category("PtCloud", "ptCloudAnanlyze");
  // Added without a macro because the count lives in neither record: the member is a pointer held
  // by ParamRecords itself.
  b.add("kNN", "kNN", ParamKind::Int, &ParamRecords::kNN);
  b.atLeast(1);
  b.category("PtCloud", "ThickFold");
  SHEET("Thickness", Thickness, Double);
  b.atLeast(0);
  SHEET("Length", Length, Double);
  b.atLeast(0);
  SHEET("delThick", delThick, Double);
  b.atLeast(0);
  SHEET("nSeg", nSeg, Int);
  b.atLeast(1);

  b.hidden();
  SHEET("lastMeshReso", lastMeshReso, Double);
  b.above(0);
  SHEET("pickParam", pickParam, Bool);
  SHEET("paramBrush", paramBrush, Bool);
  SHEET("currentFoldWidth", currentFoldWidth, Double);
  b.range(kFoldWidthRange);
  SHEET("currentFoldAngle", currentFoldAngle, Double);
  // This field is in radians, unlike the fold angles in degrees above, hence the other range.
  b.range(kFoldAngleRange);
  RENDER("clearColour", clearColour, Rgba);
  return b.take();
}

#undef SHEET
#undef RENDER

// A reference to the field a row describes, inside the records.
using FieldRef = std::variant<double*, int*, std::array<double, 4>*>;

// The records are const but the fields they point to are not, so the result can be written
// through. The record pointer that the row uses must not be null.
FieldRef fieldOf(const ParamRecords& records, const ParamInfo& param) {
  return std::visit(
      [&records](auto member) -> FieldRef {
        using Member = decltype(member);
        if constexpr (std::is_member_object_pointer_v<Member>) {
          // The visitor is compiled once for each alternative, and a SheetParams member cannot be
          // applied to the render record, so the choice must be made at compile time. kNN is
          // returned as it is, being already an int*, while the others need their address taken.
          if constexpr (std::is_same_v<Member, double SheetParams::*> || std::is_same_v<Member, int SheetParams::*>)
            return &(records.sheet->*member);
          else if constexpr (std::is_same_v<Member, int * ParamRecords::*>)
            return records.*member;
          else
            return &(records.render->*member);
        }
      },
      param.field);
}

// printf into a string (the records' text forms).
__attribute__((format(printf, 1, 2))) std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf only measures, but it uses up its argument list, so it works on a copy and
  // the original is kept for the real write.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    // One byte more than the length, for the terminator that vsnprintf writes; assign then leaves
    // it out of the string.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

// Strips spaces and tabs only; a line break stays and makes the later parse fail. Text that is all
// blanks gives an empty string.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// Whole-text integer in [minimum, maximum]; base 16 accepts a leading "0x".
bool parseInteger(const std::string& text, long long minimum, long long maximum, int base, long long& value) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  // from_chars does not read a "0x" prefix itself, so it is skipped here. A bare "0x" is too short
  // to be skipped and fails, as the parse stops at the x.
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) begin += 2;
  auto [ptr, ec] = std::from_chars(begin, end, value, base);
  // ptr == end refuses trailing characters, such as the "a" in "12a". A number outside the limits
  // has already been written to value, so callers must not use value after a false result.
  return !text.empty() && ec == std::errc() && ptr == end && value >= minimum && value <= maximum;
}

// Each phrase completes the message in setParamFromText: "abc" is not a number for "thickness".
std::string kindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::Double:
      return "a number";
    case ParamKind::Int:
      return "an integer";
    case ParamKind::Bool:
      return "0, 1, true or false";
    case ParamKind::Enum:
      return "one of its named values or their numbers";
    case ParamKind::Colour:
      return "a colour as decimal or 0x00BBGGRR";
    case ParamKind::Rgba:
      return "four numbers r,g,b,a";
  }
  return "a value";
}

// Returns false in every case so that a caller can return its result directly. Setting "iter" to
// 20000 reports: "iter" must be in [0, 10000], not 20000.
bool outOfRange(const ParamInfo& param, const std::string& text, std::string* error) {
  if (error) *error = "\"" + std::string(param.label) + "\" must be " + rangeText(param.range) + ", not " + text;
  return false;
}

}  // namespace

// Built on the first call and never changed afterwards, so the row pointers that findParams hands
// out stay valid while the program runs.
const std::vector<ParamInfo>& paramTable() {
  static const std::vector<ParamInfo> table = buildTable();
  return table;
}

std::vector<const ParamInfo*> findParams(std::string_view name) {
  std::vector<const ParamInfo*> found;
  // The name is split at its first slash: "Material/MeshMode" gives page "Material" and label
  // "MeshMode". The test for a non-empty page below keeps "/pickParam" from matching a row that
  // has no page.
  const auto slash = name.find('/');
  for (const ParamInfo& row : paramTable()) {
    if (name == row.label) {
      found.push_back(&row);
    } else if (slash != std::string_view::npos && *row.page && name.substr(0, slash) == row.page &&
               name.substr(slash + 1) == row.label) {
      found.push_back(&row);
    }
  }
  return found;
}

std::string paramValueText(const ParamRecords& records, const ParamInfo& param) {
  const FieldRef ref = fieldOf(records, param);
  switch (param.kind) {
    case ParamKind::Double:
      return formatText(param.format, *std::get<double*>(ref));
    case ParamKind::Int:
    case ParamKind::Bool:
      return std::to_string(*std::get<int*>(ref));
    case ParamKind::Enum: {
      const int value = *std::get<int*>(ref);
      // A stored number outside the list is printed as a number instead of being used as an index.
      if (value >= 0 && value < static_cast<int>(param.enumNames.size())) return param.enumNames[value];
      return std::to_string(value);
    }
    case ParamKind::Colour:
      return colourText(*std::get<int*>(ref));
    case ParamKind::Rgba: {
      const auto& c = *std::get<std::array<double, 4>*>(ref);
      return formatText("%g,%g,%g,%g", c[0], c[1], c[2], c[3]);
    }
  }
  return {};
}

std::string paramEditText(const ParamRecords& records, const ParamInfo& param) {
  if (param.kind != ParamKind::Double) return paramValueText(records, param);
  const double value = *std::get<double*>(fieldOf(records, param));
  // Plain decimals where a reader expects them, exponents only for the very small and large.
  const double size = std::abs(value);
  // Fixed notation is kept to sizes that fit the buffer; 1e300 would need over 300 digits. Zero is
  // named separately because it lies below the lower limit.
  const bool plain = size == 0 || (size >= 1e-5 && size < 1e15);
  char buffer[64];
  // Without a precision, to_chars writes the fewest digits that read back exactly: 0.0004 stays
  // "0.0004", where "%.3f" would show "0.000".
  const auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : paramValueText(records, param);
}

ColourChannels colourChannels(int colour) {
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
  const auto bits = static_cast<uint32_t>(colour);
  return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF)};
}

int colourValue(const ColourChannels& channels) {
  // The mask keeps an oversized channel from spilling into its neighbour: 300 becomes 44, and -1
  // becomes 255.
  const auto byte = [](int channel) { return static_cast<uint32_t>(channel) & 0xFF; };
  return static_cast<int>(byte(channels.red) | byte(channels.green) << 8 | byte(channels.blue) << 16);
}

std::string colourText(int colour) { return formatText("0x%08X", static_cast<unsigned int>(colour)); }

bool parseColour(std::string_view rawText, int& colour) {
  const std::string text = trimmed(rawText);
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  long long value = 0;
  // The limit is the full unsigned 32-bit range, so that what colourText prints for a negative int
  // can be read back: 0xFFFFFFFF is stored as -1.
  if (!parseInteger(text, 0, UINT32_MAX, hex ? 16 : 10, value)) return false;
  colour = static_cast<int>(static_cast<uint32_t>(value));
  return true;
}

double paramValue(const ParamRecords& records, const ParamInfo& param) {
  const FieldRef ref = fieldOf(records, param);
  if (auto d = std::get_if<double*>(&ref)) return **d;
  if (auto i = std::get_if<int*>(&ref)) return **i;
  return (*std::get<std::array<double, 4>*>(ref))[0];
}

bool setParamFromText(const ParamRecords& records, const ParamInfo& param, std::string_view rawText,
                      std::string* error) {
  const std::string text = trimmed(rawText);
  const FieldRef ref = fieldOf(records, param);
  // A parse failure leaves this false and reaches the common message at the end, while a range
  // failure returns early with its own message. Each case parses into a local or leaves the field
  // alone on failure.
  bool ok = false;
  switch (param.kind) {
    case ParamKind::Double: {
      double value = 0;
      if (!parseDecimalNumber(text, value)) break;
      // The comparisons in contains are false for NaN, so even an unbounded row refuses it.
      if (!param.range.contains(value)) return outOfRange(param, text, error);
      *std::get<double*>(ref) = value;
      ok = true;
      break;
    }
    case ParamKind::Int: {
      long long value = 0;
      // The limits are those of a 32-bit int, so the cast below cannot change the value.
      if (!parseWholeNumber(text, INT32_MIN, INT32_MAX, value)) break;
      if (!param.range.contains(static_cast<double>(value))) return outOfRange(param, text, error);
      *std::get<int*>(ref) = static_cast<int>(value);
      ok = true;
      break;
    }
    case ParamKind::Bool: {
      // -1 marks text that is none of the four accepted words; case counts, so "True" is refused.
      const int value = (text == "1" || text == "true") ? 1 : (text == "0" || text == "false") ? 0 : -1;
      if ((ok = value >= 0)) *std::get<int*>(ref) = value;
      break;
    }
    case ParamKind::Enum: {
      long long value = -1;
      for (size_t i = 0; i < param.enumNames.size(); ++i)
        if (text == param.enumNames[i]) value = static_cast<long long>(i);
      // Numbers are tried only when no name matched, and must index the list: for SewMode both
      // "Oppo Normal" and "2" store 2, while "4" is refused. The reset to -1 discards whatever the
      // failed parse left behind.
      if (value < 0 && !parseWholeNumber(text, 0, static_cast<long long>(param.enumNames.size()) - 1, value))
        value = -1;
      if ((ok = value >= 0)) *std::get<int*>(ref) = static_cast<int>(value);
      break;
    }
    case ParamKind::Colour:
      ok = parseColour(text, *std::get<int*>(ref));
      break;
    case ParamKind::Rgba: {
      std::array<double, 4> value{};
      size_t start = 0;
      ok = true;
      for (int i = 0; i < 4 && ok; ++i) {
        const size_t comma = text.find(',', start);
        // The first three parts must end in a comma and the fourth must not, so "1,1,1" fails at
        // the third part and "1,1,1,1,1" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) ok = false;
        // For the last part comma is npos, and substr cuts the resulting huge count down to the
        // end of the text.
        if (ok) ok = parseDecimalNumber(trimmed(std::string_view(text).substr(start, comma - start)), value[i]);
        start = comma + 1;
      }
      // Stored only once all four parts have parsed, so a bad last number cannot leave a
      // half-changed colour.
      if (ok) *std::get<std::array<double, 4>*>(ref) = value;
      break;
    }
  }
  if (!ok && error) *error = "\"" + text + "\" is not " + kindName(param.kind) + " for \"" + param.label + "\"";
  return ok;
}

std::string rangeText(const ParamRange& range) {
  // An infinite end counts as absent, which selects the wording: low 0 with no high end gives "at
  // least 0", or "greater than 0" when lowOpen is set.
  const bool low = std::isfinite(range.low), high = std::isfinite(range.high);
  if (low && high) return formatText(range.lowOpen ? "in (%g, %g]" : "in [%g, %g]", range.low, range.high);
  if (low) return formatText(range.lowOpen ? "greater than %g" : "at least %g", range.low);
  if (high) return formatText("at most %g", range.high);
  return "any number";
}

}  // namespace corvane
