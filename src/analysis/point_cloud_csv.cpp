// The curvature table of an analysed point cloud.

#include "analysis/point_cloud.h"
#include "numerics/console.h"
#include "numerics/number_text.h"

namespace corvane {

bool writeCurvatureCsv(const PointCloud& cloud, const std::string& path) {
  if (cloud.points().empty()) {
    console().err("no point cloud loaded: import one first (ImportPts=FILE)\n");
    return false;
  }
  // analysed() tests only the length of dirMin. That is enough because analyseCurvature replaces
  // all five result lists together and setPoints clears them together, so the loop can index each
  // one by point.
  if (!cloud.analysed()) {
    console().err("the point cloud has no curvature analysis\n");
    return false;
  }
  NumberText text(NumberDigits::Exact);
  text << "x,y,z,k1,k2,d1x,d1y,d1z,d2x,d2y,d2z,nx,ny,nz\n";
  // The stored points are centred on their bounding box; adding the subtracted centre back gives
  // the coordinates as read, up to rounding.
  const Vec3 centre = cloud.centre();
  for (size_t i = 0; i < cloud.points().size(); ++i) {
    const Vec3 p = cloud.points()[i] + centre;
    const Vec3& d1 = cloud.dirMax()[i];
    const Vec3& d2 = cloud.dirMin()[i];
    const Vec3& n = cloud.normals()[i];
    text << p.x() << ',' << p.y() << ',' << p.z() << ',' << cloud.curvMax()[i] << ',' << cloud.curvMin()[i] << ','
         << d1.x() << ',' << d1.y() << ',' << d1.z() << ',' << d2.x() << ',' << d2.y() << ',' << d2.z() << ',' << n.x()
         << ',' << n.y() << ',' << n.z() << '\n';
  }
  return saveNumberText(text, path);
}

}  // namespace corvane
