#pragma once
// An OpenGL context that draws into memory: no display, no window. It is current from
// construction until destruction on the constructing thread.

#include <memory>
#include <vector>

namespace corvane {

class OffscreenContext {
 public:
  // A width x height RGBA surface with a 24-bit depth buffer; check isReady().
  OffscreenContext(int width, int height);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // False, with a message on the console, when no context could be made current.
  bool isReady() const { return ready_; }
  // Waits until every drawing command has reached the surface.
  void finish() const;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  std::vector<unsigned char> buffer_;
  bool ready_ = false;
};

}  // namespace corvane
