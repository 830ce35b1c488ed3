#pragma once
// The OpenGL back end of the drawing interface: fixed-function drawing with client-side vertex
// arrays (one call per batch). It needs a current compatibility-profile context, the window's or
// an off-screen one; the program links the GL library that provides it.

#include <chrono>
#include <string>
#include <vector>

#include "view/canvas.h"

namespace corvane {

class GlCanvas : public Canvas {
 public:
  // Sets up lights, materials and smoothing in the current context; textures 1-3 are the material
  // images, made when first drawn with. With `announce`, prints the context's version, vendor and renderer lines on
  // the console.
  explicit GlCanvas(bool announce = true);
  // Deletes the texture names; the context must still be current.
  ~GlCanvas() override;
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  void clear(const Colour& colour) override;
  void setViewport(const std::array<int, 4>& viewport) override;
  void setMatrices(const Eigen::Matrix4d& projection, const Eigen::Matrix4d& modelview) override;
  void draw(const Batch& batch) override;
  void setTexture(int index, const RgbImage& image) override;
  void setLights(const LightRig& rig) override;

  // The colour buffer being drawn, rows from the top.
  RgbImage readColour(int width, int height) const;
  // The depth-buffer value at pixel (x, y) from the bottom-left; 1 outside the surface.
  double readDepth(int x, int y) const;

  // The time spent in the drawing calls (clear, draw, lights, textures) since the canvas was made.
  double callSeconds() const { return std::chrono::duration<double>(callTime_).count(); }

 private:
  // Adds the time of a drawing call to callTime_.
  class CallTimer {
   public:
    explicit CallTimer(GlCanvas& canvas) : canvas_(canvas), start_(std::chrono::steady_clock::now()) {}
    ~CallTimer() { canvas_.callTime_ += std::chrono::steady_clock::now() - start_; }

   private:
    GlCanvas& canvas_;
    std::chrono::steady_clock::time_point start_;
  };

  void uploadTexture(int index, const RgbImage& image);

  std::chrono::steady_clock::duration callTime_{};
  std::vector<unsigned> textures_;  // GL names by texture index; 0 = none
};

// "Opengl Version: ...\nvendor: ...\nrenderer: ...\n" of the current context.
std::string glContextDescription();

}  // namespace corvane
