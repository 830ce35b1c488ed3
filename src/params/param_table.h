#pragma once
// The one description of every tunable value: the fields of SheetParams and RenderOptions and
// the point-set analysis' kNN, each with the label the panels show, its C++ member name, kind, page and
// group, in panel order. The panels, the command line and the tests all read this table.
// Defaults are not repeated here: they are the member initialisers of the records.

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "params/render_options.h"
#include "params/sheet_params.h"

namespace corvane {

// Where the fields a row names live: the records and the kNN count of their owner (the workbench;
// model/workbench_params.h gives them for it). Not owning; each pointer a row reaches must be set.
struct ParamRecords {
  SheetParams* sheet = nullptr;
  RenderOptions* render = nullptr;
  int* kNN = nullptr;  // neighbour count of the point-set analysis
};

enum class ParamKind {
  Double,  // shown with `format`
  Int,     // "number" item
  Bool,    // check box, stored as int 0/1
  Enum,    // named values stored as int 0, 1, ...
  Colour,  // int colour 0x00BBGGRR
  Rgba,    // four doubles, no panel item
};

using ParamField = std::variant<double SheetParams::*, int SheetParams::*, double RenderOptions::*,
                                int RenderOptions::*, std::array<double, 4> RenderOptions::*, int * ParamRecords::*>;

// The values a numeric field may take, where its meaning gives a bound: [low, high], with the low
// end left out when `lowOpen` ("mesh reso" > 0). Unbounded by default.
struct ParamRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowOpen = false;
  bool contains(double value) const { return (lowOpen ? value > low : value >= low) && value <= high; }
  bool bounded() const { return std::isfinite(low) || std::isfinite(high); }
};

// What every fold keeps, wherever its width factor or angle is set: the width over at most the
// whole fold width, the angle at most half a turn either way (radians; degrees for the rows that
// show degrees).
inline constexpr ParamRange kFoldWidthRange{0, 1};
inline constexpr ParamRange kFoldAngleRange{-std::numbers::pi, std::numbers::pi};
inline constexpr ParamRange kFoldDegreesRange{-180, 180};

// The most rounds each count of long work may ask for, so that the largest runs in minutes on a
// fine sheet (measured on a 4 x 4 panel at mesh reso 0.028, 22,000 vertices, Release, 2 cores):
// an extra deformation iteration takes about 25 s there, an angle diffusion pass 37 ms, a
// shape-matching iteration 63 ms; a smoothing sweep and a minimiser iteration cost less than a
// diffusion pass. Every long loop they drive also stops when the user cancels.
inline constexpr int kMostExtraIterations = 20;          // "extra iter": about 8 minutes
inline constexpr int kMostDiffusePasses = 1000;          // "diffuse iter": about 40 s per diffusion
inline constexpr int kMostMinimiserIterations = 10000;   // "innerIter"
inline constexpr int kMostSimulationIterations = 10000;  // "iter": about 10 minutes of shape matching
inline constexpr int kMostSmoothingSweeps = 1000;        // "SmoothIter"

// The range as a reader sees it: "greater than 0", "at least 0", "in [0, 1]", "at most 180".
std::string rangeText(const ParamRange& range);

struct ParamInfo {
  const char* label;   // as the panel shows it; the member name for fields no panel shows
  const char* member;  // C++ member name
  ParamKind kind;
  ParamField field;
  const char* page;                    // "Render", "Material", "SimpleUI", "PtCloud"; "" when no panel shows it
  const char* group;                   // category title on that page; "" when no panel shows it
  int category;                        // position of the category on its page (two categories share a title)
  std::vector<const char*> enumNames;  // Enum only, in value order
  const char* format = "";             // "%.3f" for doubles
  ParamRange range;                    // Double and Int only
};

// Every row in panel order (pages Render, Material, SimpleUI, PtCloud), then the fields no panel
// shows. One field may appear under two labels ("base field w" and "w_regTerm").
const std::vector<ParamInfo>& paramTable();

// Rows whose label is `name`, or whose page and label match `name` written as "page/label".
// More than one row means the label alone is ambiguous ("MeshMode", "showCenterLine").
std::vector<const ParamInfo*> findParams(std::string_view name);

// The field's value as text: doubles with the row's format, enums by their name, colours as hex.
std::string paramValueText(const ParamRecords& records, const ParamInfo& param);
// The field's value as an editor starts from: like paramValueText, but a double in the shortest
// text that reads back to the same value (an edit committed unchanged must not round it to the
// shown "%.3f").
std::string paramEditText(const ParamRecords& records, const ParamInfo& param);
// Numeric value of the field (Rgba gives its first component).
double paramValue(const ParamRecords& records, const ParamInfo& param);

// The channels (0..255) of a Colour field's value 0x00BBGGRR, and the value of three channels
// (each taken modulo 256).
struct ColourChannels {
  int red = 0, green = 0, blue = 0;
};
ColourChannels colourChannels(int colour);
int colourValue(const ColourChannels& channels);
// A colour's text form, "0x00BBGGRR", and its reading (decimal or 0x hex, surrounding blanks
// ignored); false, `colour` untouched, for anything else.
std::string colourText(int colour);
bool parseColour(std::string_view text, int& colour);

// Parses `text` for the row's kind (double; int; bool as 0/1/true/false; enum by name or number;
// colour as decimal or 0x hex; rgba as four comma-separated doubles) and stores it. Returns false
// and leaves the field unchanged when the text does not parse or the value lies outside the row's
// range; `error` then says why, naming the range.
bool setParamFromText(const ParamRecords& records, const ParamInfo& param, std::string_view text, std::string* error);

}  // namespace corvane
