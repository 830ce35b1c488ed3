#pragma once
// The one way Corvane writes SVG pictures: the text is built in memory through NumberText, so a
// coordinate that is not finite refuses the whole file, and reaches the disk through a staged file.

#include <string>
#include <string_view>

#include "numerics/number_text.h"
#include "numerics/types.h"

namespace corvane {

class SvgWriter {
 public:
  // Starts a picture of `width` x `height` user units (its viewBox). With a `unit` ("mm") the
  // root also carries width and height in that unit, so one user unit is one `unit`.
  SvgWriter(double width, double height, const char* unit = nullptr);

  // "<g ATTRIBUTES>" ("<g>" without) ... "</g>".
  void beginGroup(std::string_view attributes = "");
  void endGroup();
  // A closed or open line through the points: "<polygon points="x,y x,y "/>" or <polyline>.
  void polygon(const Polyline& points, std::string_view attributes = "");
  void polyline(const Polyline& points, std::string_view attributes = "");
  void line(const Vec2& a, const Vec2& b, std::string_view attributes = "");
  // <text x y>TEXT</text>, the text escaped for XML.
  void text(const Vec2& at, std::string_view text, std::string_view attributes = "");
  // `value` as the picture writes numbers, for an attribute; checked like every number written.
  std::string number(double value);
  // Remembers a value the picture shows in another form (a colour), as NumberText::check does.
  void check(double value) { out_.check(value); }
  // The text itself, for elements without a helper.
  NumberText& out() { return out_; }

  // Closes the root and writes the picture (saveNumberText: "<path>: not written: ..." for a number
  // that is not finite, "Failed to save file to : <path>" when it cannot be written).
  bool save(const std::string& path);

 private:
  void points(const Polyline& points);
  NumberText out_;
};

// `text` with &, <, > and " written as XML entities.
std::string xmlEscaped(std::string_view text);

}  // namespace corvane
