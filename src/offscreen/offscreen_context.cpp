#include "offscreen/offscreen_context.h"

#include <GL/osmesa.h>

#include "numerics/console.h"

namespace corvane {

struct OffscreenContext::Context {
  OSMesaContext handle = nullptr;
  ~Context() {
    if (handle) OSMesaDestroyContext(handle);
  }
};

OffscreenContext::OffscreenContext(int width, int height) : context_(std::make_unique<Context>()) {
  context_->handle = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (!context_->handle) {
    console().err("cannot create an off-screen OpenGL context\n");
    return;
  }
  buffer_.resize(size_t(width) * height * 4);
  if (!OSMesaMakeCurrent(context_->handle, buffer_.data(), GL_UNSIGNED_BYTE, width, height)) {
    console().err("cannot draw into the off-screen buffer\n");
    return;
  }
  ready_ = true;
}

OffscreenContext::~OffscreenContext() = default;

void OffscreenContext::finish() const { glFinish(); }

}  // namespace corvane

#if defined(__SANITIZE_ADDRESS__)
// Mesa's off-screen driver keeps a few hundred bytes of its own state to the end of the process;
// that is Mesa's, not ours, so the leak checker of sanitizer builds is told to pass over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
#endif
