/*
 * Draws batches through fixed-function OpenGL in the current context and reads pixels back from
 * it. The constructor sets the lasting material, smoothing and depth state, while draw sets the
 * switches that depend on a batch's style each time, so one batch does not inherit them from the
 * batch before. Texture names live in textures_, where 0 means none; draw and setTexture both fill
 * them through uploadTexture, and the destructor deletes them. RgbImage holds its top row first
 * and OpenGL its bottom row, so upload and colour readback both flip the rows.
 */
#include "gldraw/gl_canvas.h"

#include <GL/gl.h>

#include "numerics/console.h"
#include "view/material_textures.h"

namespace corvane {

namespace {

GLenum glPrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Points:
      return GL_POINTS;
    case Primitive::Lines:
      return GL_LINES;
    case Primitive::LineStrip:
      return GL_LINE_STRIP;
    case Primitive::LineLoop:
      return GL_LINE_LOOP;
    case Primitive::Triangles:
      return GL_TRIANGLES;
    case Primitive::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
      return GL_TRIANGLE_FAN;
  }
  // Reached by a value that no case names, which is then drawn as points.
  return GL_POINTS;
}

void setEnabled(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

const char* glText(GLenum name) {
  const GLubyte* text = glGetString(name);
  // glGetString returns null on an error, and a std::string must not be built from null.
  return text ? reinterpret_cast<const char*>(text) : "(unknown)";
}

void setupLightsAndMaterials() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1}, diffuse[] = {0.5f, 0.5f, 0.5f, 1},
                specular[] = {0.3f, 0.3f, 0.3f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 32);
  // Chosen before the tracking is enabled, since enabling it at once copies the current colour
  // into the tracked properties. From then on vertex colours replace the ambient and diffuse
  // values set above; specular and shininess stay.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_AUTO_NORMAL);
  // Normals are brought back to unit length after the model-view transform, so a scaling camera
  // does not change the brightness.
  glEnable(GL_NORMALIZE);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  // Lets a later batch at equal depth draw over an earlier one, which the default GL_LESS would
  // reject.
  glDepthFunc(GL_LEQUAL);
}

}  // namespace

std::string glContextDescription() {
  return std::string("Opengl Version: ") + glText(GL_VERSION) + "\nvendor: " + glText(GL_VENDOR) +
         "\nrenderer: " + glText(GL_RENDERER) + "\n";
}

GlCanvas::GlCanvas(bool announce) {
  if (announce) console().out(glContextDescription());
  setupLightsAndMaterials();
  // A white head light until the picture sets its own.
  LightRig headLight;
  headLight.lights.push_back(Light{Eigen::Vector3f(0, 0, 1), Colour(1, 1, 1, 1), Colour(1, 1, 1, 1)});
  setLights(headLight);
  // draw looks up slots 1 to 3 without checking the size first, so they must exist from the start.
  textures_.assign(4, 0);
}

void GlCanvas::setLights(const LightRig& rig) {
  const CallTimer timer(*this);
  // Positions are taken under an identity model-view, so the lights stay fixed to the eye.
  glMatrixMode(GL_MODELVIEW);
  // Saves the camera's model-view matrix, which the pop at the end restores.
  glPushMatrix();
  glLoadIdentity();
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rig.ambient.data());
  // OpenGL guarantees at least eight lights. A rig of two enables lights 0 and 1 and disables 2 to
  // 7, so none stays on from an earlier rig; lights beyond the eighth are ignored.
  for (int i = 0; i < 8; ++i) {
    const GLenum light = GL_LIGHT0 + i;
    if (i >= static_cast<int>(rig.lights.size())) {
      glDisable(light);
      continue;
    }
    const Light& l = rig.lights[i];
    // The fourth component 0 makes the light directional: only the direction towards it counts,
    // not a distance.
    const GLfloat position[] = {l.towards.x(), l.towards.y(), l.towards.z(), 0}, none[] = {0, 0, 0, 1};
    glLightfv(light, GL_AMBIENT, none);
    glLightfv(light, GL_DIFFUSE, l.diffuse.data());
    glLightfv(light, GL_SPECULAR, l.specular.data());
    glLightfv(light, GL_POSITION, position);
    glEnable(light);
  }
  glPopMatrix();
}

GlCanvas::~GlCanvas() {
  for (unsigned name : textures_)
    if (name) glDeleteTextures(1, &name);
}

void GlCanvas::clear(const Colour& colour) {
  const CallTimer timer(*this);
  glClearColor(colour.x(), colour.y(), colour.z(), colour.w());
  // Depth 1 is the far end of the range, so whatever is drawn first passes the depth test.
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlCanvas::setViewport(const std::array<int, 4>& viewport) {
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Eigen stores matrices column by column by default, as glLoadMatrixd expects, so nothing is
// transposed. Model-view is left as the current matrix mode.
void GlCanvas::setMatrices(const Eigen::Matrix4d& projection, const Eigen::Matrix4d& modelview) {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview.data());
}

void GlCanvas::draw(const Batch& batch) {
  // Adds its time when it goes out of scope, so the early return below is counted too.
  const CallTimer timer(*this);
  if (batch.positions.empty()) return;
  const DrawStyle& style = batch.style;
  setEnabled(GL_LIGHTING, style.lighting);
  setEnabled(GL_DEPTH_TEST, style.depthTest);
  setEnabled(GL_BLEND, style.blend);
  if (style.blend) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  setEnabled(GL_POLYGON_OFFSET_FILL, style.polygonOffset);
  // Pushes filled faces slightly back in depth, so that lines lying on the same surface are not
  // hidden by them.
  if (style.polygonOffset) glPolygonOffset(1, 1);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, style.twoSided ? GL_TRUE : GL_FALSE);
  if (style.lighting && style.twoSided && style.separateBack) {
    // Tracking must be narrowed to the front first: while the back follows the vertex colour,
    // setting its material has no effect.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, style.backColour.data());
  } else {
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  }
  setEnabled(GL_LINE_SMOOTH, style.smoothLines);
  setEnabled(GL_POINT_SMOOTH, style.smoothLines);
  glLineWidth(style.lineWidth);
  glPointSize(style.pointSize);
  // 0xFFFF has all sixteen bits set, which is a solid line and needs no stippling.
  setEnabled(GL_LINE_STIPPLE, style.stipplePattern != 0xFFFF);
  if (style.stipplePattern != 0xFFFF) glLineStipple(style.stippleFactor, style.stipplePattern);
  // The material images are made when first drawn with: most pictures need none of them.
  if (style.texture >= 1 && style.texture <= 3 && textures_[style.texture] == 0)
    uploadTexture(style.texture, materialTexture(style.texture));
  // An index out of range, an empty slot or a count of texture coordinates unlike that of the
  // positions makes the batch draw untextured.
  const bool textured = style.texture >= 0 && style.texture < static_cast<int>(textures_.size()) &&
                        textures_[style.texture] != 0 && batch.texCoords.size() == batch.positions.size();
  setEnabled(GL_TEXTURE_2D, textured);
  if (textured) glBindTexture(GL_TEXTURE_2D, textures_[style.texture]);

  glEnableClientState(GL_VERTEX_ARRAY);
  // OpenGL reads these arrays from the batch's own memory during the draw call, so the batch must
  // stay unchanged until then.
  glVertexPointer(3, GL_FLOAT, 0, batch.positions.data());
  // An array is used only with one entry per position, since a shorter one would be read past its
  // end. Otherwise one normal or colour serves the whole batch.
  const bool normals = batch.normals.size() == batch.positions.size();
  const bool colours = batch.colours.size() == batch.positions.size();
  if (normals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, batch.normals.data());
  } else {
    glNormal3f(0, 0, 1);
  }
  if (colours) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, batch.colours.data());
  } else {
    glColor4f(batch.colour.x(), batch.colour.y(), batch.colour.z(), batch.colour.w());
  }
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords.data());
  }
  if (batch.indices.empty())
    glDrawArrays(glPrimitive(batch.primitive), 0, static_cast<GLsizei>(batch.positions.size()));
  else
    glDrawElements(glPrimitive(batch.primitive), static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT,
                   batch.indices.data());
  // An array left enabled would make the next draw read through a pointer into this batch.
  // Disabling one that was never enabled does nothing.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
}

void GlCanvas::setTexture(int index, const RgbImage& image) {
  const CallTimer timer(*this);
  uploadTexture(index, image);
}

// Has no timer of its own: both callers run one already, and a second would count the same time
// twice.
void GlCanvas::uploadTexture(int index, const RgbImage& image) {
  if (index < 0) return;
  // Existing names keep their places and new slots start at 0: index 6 grows four slots to seven.
  if (index >= static_cast<int>(textures_.size())) textures_.resize(index + 1, 0);
  // The row copy below relies on exactly three bytes per pixel, so a 2 by 2 image must hold 12. An
  // image that fails leaves the slot's earlier texture in place.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * image.height * 3) return;
  GLuint& name = textures_[index];
  if (!name) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The texture multiplies the lit colour, so shading stays visible on it.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Mipmaps built by the driver (core since OpenGL 1.4, so no extension loader is needed).
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  // OpenGL takes the bottom row first: texture coordinate t = 0 is the image's bottom edge.
  const size_t row = size_t(image.width) * 3;
  std::vector<std::uint8_t> bottomUp(image.pixels.size());
  // With a height of 3, row 0 of the copy comes from image row 2, and row 2 from image row 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.pixels[size_t(image.height - 1 - y) * row], row, &bottomUp[size_t(y) * row]);
  // Rows are tightly packed. Under the default alignment of 4, a width of 5 would have its 15-byte
  // rows read as 16 bytes, slanting the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Specifying level 0 is what triggers the mipmap generation, so that parameter has to be set
  // before this call.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

RgbImage GlCanvas::readColour(int width, int height) const {
  RgbImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  std::vector<std::uint8_t> bottomUp(size_t(width) * height * 3);
  // Packed rows again, so that the buffer of width × height × 3 bytes is exactly what the read
  // fills.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  const size_t row = size_t(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[size_t(height - 1 - y) * row], row, &image.pixels[size_t(y) * row]);
  return image;
}

double GlCanvas::readDepth(int x, int y) const {
  if (x < 0 || y < 0) return 1;
  GLfloat depth = 1;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return glGetError() == GL_NO_ERROR ? depth : 1.0;
}

}  // namespace corvane
