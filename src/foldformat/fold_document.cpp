/*
 * Turns FOLD text into a FoldDocument, or prints one line naming the fault and returns false. A
 * file on disk is read whole, up to a size limit, and then takes the same path as text already in
 * memory: JSON parsing first, then a checker that walks the fields in a fixed order. That order is
 * needed because edge and face indices are checked against the vertices already read, and the
 * per-edge arrays against the edges. The first fault ends the walk.
 */
#include "foldformat/fold_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

using Json = nlohmann::json;

// A field's path for messages: "edges_vertices[3]", "vertices_coords[2][1]".
std::string entryName(const std::string& field, size_t index) { return field + "[" + std::to_string(index) + "]"; }

// Checks one FOLD object and fills the document; the first fault found becomes `problem`, which
// names the field.
class FoldChecker {
 public:
  // Both arguments are held by reference, so the parsed JSON and the document must outlive the
  // checker.
  FoldChecker(const Json& top, FoldDocument& out) : top_(top), out_(out) {}

  bool run() {
    if (!top_.is_object()) return fail("not a FOLD file: the top level is not a JSON object");
    // The && chain stops at the first reader that fails, so no later one can overwrite its words
    // in problem_.
    return readVertices() && readEdges() && readAssignments() && readAngles() && readWidths() && readFaces();
  }

  const std::string& problem() const { return problem_; }

 private:
  // Gives back false so that a check can record its fault and leave in a single return statement.
  bool fail(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  // The array `field`, or null when the file has none (a present field that is no array fails).
  const Json* array(const std::string& field, bool required, bool& ok) {
    ok = true;
    const auto found = top_.find(field);
    if (found == top_.end()) {
      if (required) ok = fail(field + " missing");
      return nullptr;
    }
    // The comma operator first sets ok to false through fail, then yields the null pointer. Null
    // with ok still true therefore means just one thing: an optional field is absent.
    if (!found->is_array()) return ok = fail(field + ": not an array"), nullptr;
    if (found->size() > kMostFoldEntries)
      return ok = fail(field + ": " + std::to_string(found->size()) + " entries, more than " +
                       std::to_string(kMostFoldEntries)),
             nullptr;
    return &*found;
  }

  // An array of one entry per edge, or null.
  const Json* perEdge(const std::string& field, bool required, bool& ok) {
    const Json* list = array(field, required, ok);
    // Compares with the edges already stored, so readEdges must have run. An absent optional field
    // skips the comparison.
    if (list && list->size() != out_.edges.size())
      return ok = fail(field + ": " + std::to_string(list->size()) + " entries for " +
                       std::to_string(out_.edges.size()) + " edges"),
             nullptr;
    return list;
  }

  bool number(const Json& value, const std::string& name, double& out) {
    if (!value.is_number()) return fail(name + ": not a number");
    // out is overwritten before the range check, so after a failure it may hold the refused value.
    out = value.get<double>();
    if (!isUsableCoordinate(out)) return fail(name + ": " + unusableNumberWords());
    return true;
  }

  bool index(const Json& value, const std::string& name, size_t count, int& out) {
    // A number written as 3.0 is a float to the parser and is refused here, although its value is
    // whole.
    if (!value.is_number_integer()) return fail(name + ": not a whole number");
    // The parser stores non-negative integers as unsigned and negative ones as signed. Testing the
    // unsigned form as such keeps a huge value from wrapping to a negative one. With 5 vertices, 4
    // passes while 5 and -1 are refused.
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() >= count
            : value.get<std::int64_t>() < 0 || value.get<std::int64_t>() >= static_cast<std::int64_t>(count))
      return fail(name + ": index " + value.dump() + " out of range");
    // The value is below count, which is at most kMostFoldEntries for the vertices, so it fits an
    // int.
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
  }

  bool readVertices() {
    bool ok = false;
    const Json* list = array("vertices_coords", true, ok);
    if (!ok) return false;
    // The largest |x| or |y| sets the scale of the flatness test, which has to wait until all
    // vertices are read. With an extent of 100, a |z| up to 1e-7 passes. z is left out of the
    // extent so that a large z cannot loosen its own tolerance.
    double extent = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& entry = (*list)[i];
      const std::string name = entryName("vertices_coords", i);
      if (!entry.is_array() || entry.size() < 2 || entry.size() > 3) return fail(name + ": not 2 or 3 numbers");
      // Starting from zero gives an entry of two numbers its z = 0.
      Vec3 p = Vec3::Zero();
      for (size_t k = 0; k < entry.size(); ++k)
        if (!number(entry[k], entryName(name, k), p[k])) return false;
      extent = std::max({extent, std::abs(p.x()), std::abs(p.y())});
      out_.vertices.push_back(p);
    }
    // A crease pattern lies flat; a folded form is no pattern to fold.
    for (size_t i = 0; i < out_.vertices.size(); ++i)
      if (std::abs(out_.vertices[i].z()) > 1e-9 * std::max(extent, 1e-300)) {
        // A stream keeps small values readable: std::to_string would print a z of 1e-7 as
        // 0.000000.
        std::ostringstream why;
        why << entryName("vertices_coords", i) << ": z = " << out_.vertices[i].z()
            << ": a crease pattern lies in the plane z = 0";
        return fail(why.str());
      }
    return true;
  }

  bool readEdges() {
    bool ok = false;
    const Json* list = array("edges_vertices", true, ok);
    if (!ok) return false;
    // Maps each pair of ends to the index of the edge that first used it, so that the message for
    // a duplicate can name both entries.
    std::map<std::pair<int, int>, size_t> seen;
    for (size_t e = 0; e < list->size(); ++e) {
      const Json& entry = (*list)[e];
      const std::string name = entryName("edges_vertices", e);
      if (!entry.is_array() || entry.size() != 2) return fail(name + ": not two vertex indices");
      std::array<int, 2> ends{};
      for (int k = 0; k < 2; ++k)
        if (!index(entry[k], name, out_.vertices.size(), ends[k])) return false;
      if (ends[0] == ends[1]) return fail(name + ": both ends are vertex " + std::to_string(ends[0]));
      // Ordering the ends makes [3, 7] and [7, 3] the same key. minmax returns references into
      // ends, which stays alive while the key is used.
      const auto key = std::minmax(ends[0], ends[1]);
      const auto [at, added] = seen.emplace(key, e);
      if (!added) return fail(name + ": the same edge as " + entryName("edges_vertices", at->second));
      out_.edges.push_back(ends);
    }
    return true;
  }

  bool readAssignments() {
    bool ok = false;
    const Json* list = perEdge("edges_assignment", true, ok);
    if (!ok) return false;
    for (size_t e = 0; e < list->size(); ++e) {
      const Json& entry = (*list)[e];
      const std::string name = entryName("edges_assignment", e);
      // An entry that is no string becomes empty text and fails the letter test below, where
      // dump() shows it as it stands in the file.
      const std::string letter = entry.is_string() ? entry.get<std::string>() : "";
      // Lower-case letters are taken and stored as capitals. The cast to unsigned char is needed
      // because toupper is undefined for negative values.
      const char c = letter.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))) : 0;
      // C is in this list so that a cut edge gets past this test and meets its own message below.
      if (!c || std::string("BMVFUCJ").find(c) == std::string::npos)
        return fail(name + ": " + entry.dump() + " is not one of \"B\", \"M\", \"V\", \"F\", \"U\", \"C\", \"J\"");
      if (c == 'C') return fail(name + ": cut edges (\"C\") are not taken: give the cut as border (\"B\") edges");
      out_.assignments.push_back(c);
    }
    return true;
  }

  // An optional per-edge array of numbers into `values`; `problemOf` says what is wrong with the
  // value of edge e ("" when nothing is).
  template <typename Problem>
  bool readEdgeNumbers(const std::string& field, std::vector<double>& values, Problem problemOf) {
    bool ok = false;
    const Json* list = perEdge(field, false, ok);
    // An absent field is a success that leaves values empty. After a success, values holds either
    // nothing or one number per edge.
    if (!ok || !list) return ok;
    for (size_t e = 0; e < list->size(); ++e) {
      const std::string name = entryName(field, e);
      double value = 0;
      if (!number((*list)[e], name, value)) return false;
      if (const std::string why = problemOf(e, value); !why.empty()) {
        std::ostringstream text;
        text << name << ": " << value << why;
        return fail(text.str());
      }
      values.push_back(value);
    }
    return true;
  }

  // Looks up the letter of edge e, so the assignments must be read first. A V edge takes 0 to 180
  // and an M edge -180 to 0; the other letters take either sign.
  bool readAngles() {
    return readEdgeNumbers("edges_foldAngle", out_.foldAngles, [&](size_t e, double degrees) -> std::string {
      if (degrees < -180 || degrees > 180) return " is not within [-180, 180]";
      const char letter = out_.assignments[e];
      if (letter == 'V' && degrees < 0) return " on a valley (\"V\") edge";
      if (letter == 'M' && degrees > 0) return " on a mountain (\"M\") edge";
      return "";
    });
  }

  bool readWidths() {
    return readEdgeNumbers("edges_corvane:foldWidth", out_.foldWidths, [](size_t, double width) -> std::string {
      return width < 0 || width > 1 ? " is not within [0, 1]" : "";
    });
  }

  bool readFaces() {
    bool ok = false;
    const Json* list = array("faces_vertices", false, ok);
    if (!ok || !list) return ok;
    // Counts the faces on each side between neighbouring corners, whether or not edges_vertices
    // lists that edge. The third face on a side is refused.
    std::map<std::pair<int, int>, int> facesAtEdge;
    for (size_t f = 0; f < list->size(); ++f) {
      const Json& entry = (*list)[f];
      const std::string name = entryName("faces_vertices", f);
      if (!entry.is_array() || entry.size() < 3) return fail(name + ": fewer than three vertex indices");
      if (entry.size() > kMostFoldEntries) return fail(name + ": more than " + std::to_string(kMostFoldEntries));
      std::vector<int> face(entry.size());
      for (size_t k = 0; k < entry.size(); ++k)
        if (!index(entry[k], name, out_.vertices.size(), face[k])) return false;
      // Sorting a copy brings repeated vertices together while face keeps its order around the
      // outline. With repeats ruled out, one face cannot count the same side twice below.
      std::vector<int> sorted = face;
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return fail(name + ": a vertex appears twice");
      for (size_t k = 0; k < face.size(); ++k) {
        // The modulo closes the outline: [4, 7, 9] gives the sides 4-7, 7-9 and 4-9.
        const auto edge = std::minmax(face[k], face[(k + 1) % face.size()]);
        if (++facesAtEdge[edge] > 2)
          return fail(name + ": edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) +
                      " already belongs to two faces");
      }
      out_.faces.push_back(std::move(face));
    }
    return true;
  }

  const Json& top_;
  FoldDocument& out_;
  std::string problem_;
};

// The parser's words without its exception prefix: "parse error at line 1, column 5: ...".
std::string parserWords(const char* what) {
  std::string text = what;
  // The prefix ends at the first "] ". The rfind from position 0 can match at the start alone, so
  // text without the prefix is returned whole.
  const size_t prefix = text.find("] ");
  return text.rfind("[json.exception", 0) == 0 && prefix != std::string::npos ? text.substr(prefix + 2) : text;
}

}  // namespace

bool parseFoldDocument(const std::string& text, const std::string& name, FoldDocument& out) {
  Json top;
  try {
    top = Json::parse(text);
  } catch (const Json::exception& error) {
    console().errf("%s: not JSON: %s\n", name.c_str(), parserWords(error.what()).c_str());
    return false;
  }
  // Filled apart from out, so a fault half way leaves the caller's document as it was.
  FoldDocument read;
  FoldChecker checker(top, read);
  if (!checker.run()) {
    console().errf("%s: %s\n", name.c_str(), checker.problem().c_str());
    return false;
  }
  out = std::move(read);
  return true;
}

bool readFoldDocument(const std::string& path, FoldDocument& out) {
  std::ifstream in;
  const TextFileOpen opened = openTextFile(path, in);
  if (opened == TextFileOpen::Missing) console().errf("%s\n", openFailureMessage(path).c_str());
  if (opened != TextFileOpen::Opened) return false;
  std::error_code ec;
  // The error_code overload does not throw. When the size cannot be had, the test is skipped and
  // the loop below still applies the limit.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kLargestFoldFile) {
    console().errf("%s: larger than %zu MiB: not read\n", path.c_str(), kLargestFoldFile >> 20);
    return false;
  }
  // Read no further than the limit, whatever the size said.
  std::string text;
  std::string chunk(size_t(1) << 20, '\0');
  // The <= makes a file of exactly 64 MiB read once more, which shows whether anything follows.
  // With chunks of 1 MiB, text never grows beyond 65 MiB.
  while (in && text.size() <= kLargestFoldFile) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and sets the stream's fail state, so gcount() tells how
    // much of the chunk is new.
    text.append(chunk.data(), static_cast<size_t>(in.gcount()));
  }
  if (text.size() > kLargestFoldFile) {
    console().errf("%s: larger than %zu MiB: not read\n", path.c_str(), kLargestFoldFile >> 20);
    return false;
  }
  return parseFoldDocument(text, path, out);
}

}  // namespace corvane
