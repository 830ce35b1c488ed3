/*
 * Paints the tool-bar icons with QPainter. toolIcon looks the command name up in a table of
 * drawing functions, prepares a transparent square pixmap and lets the function it found draw on
 * it. The drawing functions use fixed coordinates inside that square and set their own pens and
 * brushes, so the order of their calls decides what covers what.
 */
#include "app/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace corvane {

namespace {

// The drawing functions hold coordinates that fit this side length, so another value would crop or
// pad the pictures and not scale them.
constexpr int kSize = 36;

void drawLoad(QPainter& p) {  // an open folder
  p.setPen(QPen(QColor(120, 80, 20), 2));
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(5, 11, 26, 19);
  p.setBrush(QColor(250, 220, 120));
  // The lighter slanted front is drawn after the back, so it covers the lower part of it.
  p.drawPolygon(QPolygon({QPoint(5, 30), QPoint(10, 16), QPoint(34, 16), QPoint(29, 30)}));
  p.drawRect(5, 7, 10, 4);
}

void drawDeleteSketch(QPainter& p) {  // a fold line struck out
  p.setPen(QPen(QColor(40, 90, 200), 3, Qt::DashLine));
  p.drawLine(4, 28, 32, 8);
  p.setPen(QPen(QColor(210, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(9, 9, 27, 27);
  p.drawLine(27, 9, 9, 27);
}

void drawPickParam(QPainter& p) {  // a dropper over a fold line
  p.setPen(QPen(QColor(40, 90, 200), 3));
  p.drawLine(3, 31, 33, 31);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(200, 200, 210));
  p.drawPolygon(QPolygon({QPoint(8, 26), QPoint(22, 12), QPoint(25, 15), QPoint(11, 29)}));
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QPoint(26, 10), 5, 5);
}

void drawParamBrush(QPainter& p) {  // a brush leaving a coloured stroke
  // A new painter has no brush, so this open curve is stroked and not filled.
  QPainterPath stroke(QPointF(4, 30));
  stroke.cubicTo(12, 20, 18, 34, 26, 24);
  p.setPen(QPen(QColor(230, 120, 20), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(stroke);
  p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(22, 16, 32, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QPoint(20, 19), 4, 4);
}

void drawShapeMatch(QPainter& p) {  // a sheet moving onto its goal
  p.setPen(QPen(QColor(120, 120, 120), 2, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(15, 5, 16, 16);
  p.setPen(QPen(QColor(30, 130, 60), 2));
  p.setBrush(QColor(150, 220, 160));
  p.drawRect(5, 15, 16, 16);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(16, 20, 24, 12);
  p.drawLine(24, 12, 19, 12);
  p.drawLine(24, 12, 24, 17);
}

void drawRefine(QPainter& p) {  // a finer triangle mesh
  p.setPen(QPen(QColor(40, 40, 140), 1.5));
  p.setBrush(QColor(210, 220, 250));
  const QPolygonF outer({QPointF(4, 31), QPointF(32, 31), QPointF(18, 5)});
  p.drawPolygon(outer);
  // The midpoints of the outer triangle's sides, for example (4 + 18) / 2 = 11 and (31 + 5) / 2 =
  // 18 for the left one; joining them makes four triangles.
  const QPointF a(11, 18), b(25, 18), c(18, 31);
  p.drawLine(a, b);
  p.drawLine(b, c);
  p.drawLine(c, a);
}

}  // namespace

QIcon toolIcon(const QString& name) {
  // Built on the first call and kept. Keys are compared exactly, case and blanks included.
  static const std::map<QString, std::function<void(QPainter&)>> painters = {
      {"Load Shapes", drawLoad},      {"delete sketch", drawDeleteSketch}, {"pickParam", drawPickParam},
      {"paramBrush", drawParamBrush}, {"stepShpMatch", drawShapeMatch},    {"refineShape", drawRefine},
  };
  const auto found = painters.find(name);
  if (found == painters.end()) return {};
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  found->second(painter);
  // The painter has to let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace corvane
