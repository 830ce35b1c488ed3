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

// The PNG encoding of `image` into `out`; false when libpng gives up.
bool encodePng(const RgbImage& image, std::ofstream& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, writeToStream, flushStream);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&image.pixels[size_t(y) * image.width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const RgbImage& image, const std::string& path) {
  const bool valid =
      image.width > 0 && image.height > 0 && image.pixels.size() == size_t(image.width) * image.height * 3;
  StagedFile file(path);
  if (!valid || !file.isOpen() || !encodePng(image, file.stream()) || !file.finish() || !file.commit()) {
    const std::string failure = file.failure().empty() ? saveFailureMessage(path) : file.failure();
    console().errf("%s\n", failure.c_str());
    return false;
  }
  return true;
}

}  // namespace corvane
