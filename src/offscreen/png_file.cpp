/*
 * Encodes 8-bit grey or RGB samples as a PNG into a staged file. Both public writers wrap their
 * samples in a PngRows, and writeRows checks it, has encodePng feed the stream through two
 * callbacks, then finishes and commits the file.
 */
#include "offscreen/png_file.h"

#include <png.h>

#include <csetjmp>

#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

void writeToStream(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::ofstream*>(png_get_io_ptr(png));
  out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
}

void flushStream(png_structp png) { static_cast<std::ofstream*>(png_get_io_ptr(png))->flush(); }

// Rows of 8-bit samples, `channels` per pixel: 1 grey, 3 RGB.
struct PngRows {
  int width, height, channels;
  // A reference, not a copy: the samples must outlive this object.
  const std::vector<std::uint8_t>& samples;
  bool valid() const {
    // The size_t cast widens the whole product: 20000 x 40000 x 3 is 2.4 billion, more than an int
    // holds.
    return width > 0 && height > 0 && samples.size() == size_t(width) * height * channels;
  }
};

// The PNG encoding of `image` into `out`; false when libpng gives up.
bool encodePng(const PngRows& image, std::ofstream& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error jumps back to this setjmp, which then returns non-zero and leads to the
  // clean-up. The jump skips destructors, so nothing below may create a local object that needs
  // one.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, writeToStream, flushStream);
  png_set_IHDR(png, info, image.width, image.height, 8, image.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are packed without padding: in an RGB image 100 pixels wide, row 2 starts at sample 600.
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&image.samples[size_t(y) * image.width * image.channels]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writeRows(const PngRows& image, const std::string& path) {
  StagedFile file(path);
  // The order matters: each step runs only if the ones before it succeeded, so commit is reached
  // with a complete encoding.
  if (!image.valid() || !file.isOpen() || !encodePng(image, file.stream()) || !file.finish() || !file.commit()) {
    // An image of the wrong size or a libpng error may leave the staged file with no message of
    // its own, so the general one stands in.
    const std::string failure = file.failure().empty() ? saveFailureMessage(path) : file.failure();
    console().errf("%s\n", failure.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool writePng(const RgbImage& image, const std::string& path) {
  return writeRows({image.width, image.height, 3, image.pixels}, path);
}

bool writeGreyPng(int width, int height, const std::vector<std::uint8_t>& grey, const std::string& path) {
  return writeRows({width, height, 1, grey}, path);
}

}  // namespace corvane
