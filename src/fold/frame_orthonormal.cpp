#include "fold/frame_orthonormal.h"

#include "fold/sheet_patch.h"
#include "numerics/vector_ops.h"

namespace corvane {
namespace {

// Squared length of the sum or difference of two unit tangents below which its direction is not
// trusted (tangents within about 29 degrees of each other, or of opposite), and of a unit tangent's
// part in the tangent plane (a tangent within 30 degrees of the normal).
constexpr double kShortTangentSquared = 0.25;

}  // namespace

void orthonormaliseFrame(VertexFrame& frame, bool rightHanded) {
  frame.t1 = normalizedOrZero(frame.t1);
  frame.t2 = normalizedOrZero(frame.t2);
  frame.n = normalizedOrZero(frame.n);
  const Vec3 along1 = frame.t1 - frame.t1.dot(frame.n) * frame.n;
  const Vec3 along2 = frame.t2 - frame.t2.dot(frame.n) * frame.n;
  Vec3 t1 = normalizedOrZero(along1), t2 = normalizedOrZero(along2);
  // A tangent that nearly runs along the normal leaves no direction in the tangent plane: the other
  // one gives it.
  if (rightHanded) {
    const bool short1 = along1.squaredNorm() < kShortTangentSquared,
               short2 = along2.squaredNorm() < kShortTangentSquared;
    if (short1 && !short2) t1 = normalizedOrZero(Vec3(t2.cross(frame.n)));
    if (short2 && !short1) t2 = normalizedOrZero(Vec3(frame.n.cross(t1)));
  }
  // The tangents' bisector s and their difference d lie in the tangent plane, d = s x n for a
  // right-handed frame. Where soft folds cross at large angles the least-squares tangents can nearly
  // coincide or oppose, or turn to the other side of each other: the short one of their sum and
  // difference then takes its direction from the last digits, and the frame would turn or mirror
  // with them. The short one is then made from the long one and n, on the side the frame must have.
  const Vec3 sum = t1 + t2, difference = t1 - t2;
  Vec3 s = normalizedOrZero(sum), d = normalizedOrZero(difference);
  if (rightHanded) {
    if (sum.squaredNorm() < kShortTangentSquared)
      s = normalizedOrZero(Vec3(frame.n.cross(d)));
    else if (difference.squaredNorm() < kShortTangentSquared || d.dot(s.cross(frame.n)) <= 0)
      d = normalizedOrZero(Vec3(s.cross(frame.n)));
  }
  constexpr double kRootHalf = 0.7071067811865476;
  frame.t1 = (s + d) * kRootHalf;
  frame.t2 = (s - d) * kRootHalf;
}

}  // namespace corvane
