/*
 * Builds an SVG picture as text in one in-memory buffer that goes to disk only at the end. The
 * constructor opens the root element, the drawing methods append in call order, so later shapes
 * paint over earlier ones, and save closes the root. Open groups are not tracked: each beginGroup
 * needs its endGroup before save.
 */
#include "files/svg_writer.h"

namespace corvane {

SvgWriter::SvgWriter(double width, double height, const char* unit) {
  out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  if (unit) out_ << " width=\"" << width << unit << "\" height=\"" << height << unit << '"';
  out_ << " viewBox=\"0 0 " << width << ' ' << height << "\">\n";
}

// Formats in a scratch NumberText whose own record of bad values is lost on return, so check also
// passes the value to the picture's buffer, where save can still refuse it.
std::string SvgWriter::number(double value) {
  NumberText text;
  text << value;
  check(value);
  return text.str();
}

void SvgWriter::beginGroup(std::string_view attributes) {
  out_ << "<g";
  if (!attributes.empty()) out_ << ' ' << attributes;
  out_ << ">\n";
}

void SvgWriter::endGroup() { out_ << "</g>\n"; }

void SvgWriter::points(const Polyline& points) {
  out_ << "points=\"";
  for (const Vec2& p : points) out_ << p.x() << ',' << p.y() << ' ';
  out_ << '"';
}

void SvgWriter::polygon(const Polyline& points, std::string_view attributes) {
  out_ << "<polygon ";
  this->points(points);
  if (!attributes.empty()) out_ << ' ' << attributes;
  out_ << "/>\n";
}

void SvgWriter::polyline(const Polyline& points, std::string_view attributes) {
  out_ << "<polyline ";
  this->points(points);
  if (!attributes.empty()) out_ << ' ' << attributes;
  out_ << "/>\n";
}

void SvgWriter::line(const Vec2& a, const Vec2& b, std::string_view attributes) {
  out_ << "<line x1=\"" << a.x() << "\" y1=\"" << a.y() << "\" x2=\"" << b.x() << "\" y2=\"" << b.y() << '"';
  if (!attributes.empty()) out_ << ' ' << attributes;
  out_ << "/>\n";
}

void SvgWriter::text(const Vec2& at, std::string_view text, std::string_view attributes) {
  out_ << "<text x=\"" << at.x() << "\" y=\"" << at.y() << '"';
  if (!attributes.empty()) out_ << ' ' << attributes;
  out_ << '>' << xmlEscaped(text) << "</text>\n";
}

// Appends the root's closing tag to the buffer, so call it once, after the last element.
bool SvgWriter::save(const std::string& path) {
  out_ << "</svg>\n";
  return saveNumberText(out_, path);
}

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  // One pass over the input: the ampersand of an entity just written is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace corvane
