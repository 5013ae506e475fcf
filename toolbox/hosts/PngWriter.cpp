/*
 * Turns an area of a pixel map into an RGB PNG through libpng. EncodePng clips the area and
 * collects the bytes in a string; WritePng encodes the whole image first and only then opens the
 * file, so an empty area leaves no file behind.
 */
#include "toolbox/hosts/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "toolbox/quickdraw/PixelOps.h"

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool EncodePng(const PixMap& pm, int32_t left, int32_t top, int32_t right, int32_t bottom, std::string* out) {
  // Clips to the map: left -5 and right 10 on a map 8 pixels wide become 0 and 8.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, PixWidth(pm));
  bottom = std::min(bottom, PixHeight(pm));
  if (left >= right || top >= bottom) return false;
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a nonzero value, which skips the block and
  // leaves ok false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, out, AppendToString, nullptr);
    png_set_IHDR(png, info, png_uint_32(right - left), png_uint_32(bottom - top), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(right - left) * 3);
    PixMap src = pm;
    // Set on a copy, as pm is const: ReadPixel sees a depth of either 32 or 1.
    if (src.pixelSize != 32) src.pixelSize = 1;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        uint32_t p = ReadPixel(src, x, y);
        png_byte* pixel = &row[size_t(x - left) * 3];
        // The top byte is dropped: 0x00FF8040 gives red 255, green 128, blue 64.
        pixel[0] = png_byte(p >> 16);
        pixel[1] = png_byte(p >> 8);
        pixel[2] = png_byte(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

bool WritePng(const std::string& path, const PixMap& pm, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::string bytes;
  if (!EncodePng(pm, left, top, right, bottom, &bytes)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first, so the file is closed even after a short write, and an error while
  // flushing counts too.
  return std::fclose(f) == 0 && written;
}
