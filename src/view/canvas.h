#pragma once
// The narrow drawing interface of the view: batches of points, lines and triangles with their
// colours, normals and texture coordinates, drawn under the matrices and viewport last set. The
// OpenGL back end (gldraw/) draws them; the recording back end keeps them for tests. Nothing here
// knows OpenGL or a window.

#include <Eigen/Core>
#include <array>
#include <cstdint>
#include <vector>

namespace corvane {

using Colour = Eigen::Vector4f;  // red, green, blue, alpha in [0, 1]

enum class Primitive { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, TriangleFan };

struct DrawStyle {
  bool lighting = false;
  bool depthTest = true;
  bool blend = false;          // source alpha, one minus source alpha
  bool polygonOffset = false;  // filled triangles pushed back (factor 1, units 1) so outlines show
  bool twoSided = false;       // two-sided lighting
  // With two-sided lighting: back faces take `backColour` instead of the batch colours (the
  // texture still modulates it), so the inside of a sheet reads apart from its outside.
  bool separateBack = false;
  Colour backColour = Colour(1, 1, 1, 1);
  float lineWidth = 1;
  bool smoothLines = true;  // antialiased lines and points; a dense wireframe draws far faster without
  float pointSize = 1;
  int stippleFactor = 1;
  std::uint16_t stipplePattern = 0xFFFF;  // dashed lines: the bits of a 16-pixel pattern, solid when all set
  int texture = -1;  // index of a canvas texture (0 the rendered pattern, 1-3 the materials), -1 none
};

// One draw call. Per-vertex lists are either empty or as long as `positions`. With `indices` the
// primitives run over the positions they list (vertices shared between triangles are sent once);
// without, over the positions in order.
struct Batch {
  const char* pass = "";  // what the batch shows ("flat sheet", "fold band", ...): tests and profiles read it
  Primitive primitive = Primitive::Triangles;
  DrawStyle style;
  Colour colour = Colour(1, 1, 1, 1);  // for every vertex when `colours` is empty
  std::vector<Eigen::Vector3f> positions;
  std::vector<Eigen::Vector3f> normals;
  std::vector<Colour> colours;
  std::vector<Eigen::Vector2f> texCoords;
  std::vector<std::uint32_t> indices;
};

// A directional light fixed to the eye: `towards` points from the surface to the light in eye
// coordinates (x right, y up, z toward the viewer).
struct Light {
  Eigen::Vector3f towards = Eigen::Vector3f(0, 0, 1);
  Colour diffuse = Colour(1, 1, 1, 1);
  Colour specular = Colour(0, 0, 0, 1);
};

// The lights of lit batches: an ambient term and up to eight directional lights.
struct LightRig {
  Colour ambient = Colour(0.2f, 0.2f, 0.2f, 1);
  std::vector<Light> lights;
};

// An RGB image, rows from the top, 3 bytes per pixel.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Clears colour and depth (to 1).
  virtual void clear(const Colour& colour) = 0;
  // x, y from the bottom-left of the drawing surface, then width and height, in pixels.
  virtual void setViewport(const std::array<int, 4>& viewport) = 0;
  // Column-major matrices, as OpenGL multiplies them.
  virtual void setMatrices(const Eigen::Matrix4d& projection, const Eigen::Matrix4d& modelview) = 0;
  virtual void draw(const Batch& batch) = 0;
  // The lights of the lit batches drawn from now on.
  virtual void setLights(const LightRig& rig) = 0;
  // Makes `image` texture `index` (repeat, linear, mipmapped, modulating the batch colour); texture
  // coordinate (0, 0) is the image's bottom-left corner, (1, 1) its top-right.
  virtual void setTexture(int index, const RgbImage& image) = 0;
};

}  // namespace corvane
