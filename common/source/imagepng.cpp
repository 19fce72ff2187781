// PNG reading and writing with libpng. Every PNG arrives as 8-bit grey, grey + alpha, RGB or RGBA
// (palettes and transparency expanded) and leaves as RGB or RGBA.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "filepaths.h"
#include "imagecodecs.h"
#include "zyr.h"

namespace zyr {
namespace {

// libpng requires that an error handler does not return. The jump lands in the setjmp of the
// function doing the work, which then returns false; the message is dropped.
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped and the read goes on.
void PngIgnore(png_structp, png_const_charp) {}

// position stays at or below size, so the remaining length, size - position, cannot wrap below
// zero.
struct MemorySource {
  const uint8_t* data;
  uint32_t size;
  uint32_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  // Comparing with what is left avoids a sum that could overflow. With size 100 and position 90, a
  // request for 20 exceeds the 10 left, and png_error leaves this function through PngFail.
  if (length > source->size - source->position) png_error(png, "read beyond the data");
  std::memcpy(out, source->data + source->position, length);
  source->position += uint32_t(length);
}

// Grey becomes RGB; grey + alpha becomes RGBA; RGB and RGBA are copied.
bool ConvertPNGRows(png_structp png, png_infop info, uint32_t width, uint32_t height, bool* hasAlpha,
                    uint8_t** pixels) {
  // This is the type after png_read_update_info, so a palette image shows up here as RGB or RGBA.
  const int colourType = png_get_color_type(png, info);
  png_bytepp rows = png_get_rows(png, info);
  const bool grey = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  const bool alpha = colourType == PNG_COLOR_TYPE_GRAY_ALPHA || colourType == PNG_COLOR_TYPE_RGB_ALPHA;
  if (!grey && colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA) {
    char text[64];
    std::snprintf(text, sizeof text, "Color type %d not supported", colourType);
    Warning(text);
    return false;
  }
  const uint32_t outBytes = alpha ? 4 : 3;
  // The caller gets this array and frees it with delete[]. It is allocated after the type check,
  // so a refusal leaves nothing to free, and no libpng call follows that could jump past it.
  uint8_t* out = new uint8_t[size_t(width) * height * outBytes];
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* in = rows[y];
    uint8_t* o = out + size_t(y) * width * outBytes;
    if (!grey) {
      std::memcpy(o, in, size_t(width) * outBytes);
      continue;
    }
    // Two grey + alpha pixels, G A G A, fill eight output bytes: G G G A G G G A.
    for (uint32_t x = 0; x < width; ++x, o += outBytes) {
      o[0] = o[1] = o[2] = *in++;
      if (alpha) o[3] = *in++;
    }
  }
  *hasAlpha = alpha;
  *pixels = out;
  return true;
}

// The whole-image read on a prepared read structure; false after any libpng error.
bool ReadPNG(png_structp png, png_infop info, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels) {
  // Every libpng call below can jump back to here. The caller destroys the structures, so nothing
  // is released at this point.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxDecodeSide, kMaxDecodeSide);
  png_read_info(png, info);
  // The size is checked before any row memory is requested, since the header alone decides how
  // much that would be.
  if (!DecodeSizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info))) return false;
  // A whole-image read with strip-16, packing and expand.
  png_set_strip_16(png);
  // Packing gives pixels of 1, 2 or 4 bits a byte each. Expand turns palettes into RGB, scales
  // small grey values up to 8 bits and makes transparency entries an alpha channel.
  png_set_packing(png);
  png_set_expand(png);
  png_set_interlace_handling(png);
  // Applies the settings above to info, so it must follow them and come before the row size and
  // colour type are read; otherwise the rows would be sized for the stored format.
  png_read_update_info(png, info);
  const uint32_t w = png_get_image_width(png, info);
  const uint32_t h = png_get_image_height(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // The zeroed row table is handed to info before the rows are allocated. If a png_malloc fails
  // halfway, destroying the read structure frees the rows made so far and passes over the null
  // ones.
  png_bytep* rows = static_cast<png_bytep*>(png_calloc(png, sizeof(png_bytep) * h));
  png_set_rows(png, info, rows);
  png_data_freer(png, info, PNG_DESTROY_WILL_FREE_DATA, PNG_FREE_ROWS);
  for (uint32_t y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(png_malloc(png, rowBytes));
  png_read_image(png, rows);
  // Reads on to the end of the PNG, so an error in the chunks after the pixels also fails the
  // load.
  png_read_end(png, nullptr);
  if (!ConvertPNGRows(png, info, w, h, hasAlpha, pixels)) return false;
  *width = w;
  *height = h;
  return true;
}

// Exactly one source is used: the file if given, else the memory.
bool ReadPNGFrom(FILE* file, MemorySource* memory, uint32_t* width, uint32_t* height, bool* hasAlpha,
                 uint8_t** pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngIgnore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (info) {
    if (file) png_init_io(png, file);
    else png_set_read_fn(png, memory, ReadFromMemory);
    ok = ReadPNG(png, info, width, height, hasAlpha, pixels);
  }
  // Reached whether the read worked or jumped out with an error. It also frees the row table and
  // rows that info owns.
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace

// The outputs are written only when the read succeeds.
bool LoadPNGFromFile(const char* path, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels) {
  FILE* file = fopen_utf8(path, "rb");
  if (!file) return false;
  const bool ok = ReadPNGFrom(file, nullptr, width, height, hasAlpha, pixels);
  std::fclose(file);
  return ok;
}

bool LoadPNGFromMemory(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height, bool* hasAlpha,
                       uint8_t** pixels) {
  // The source can live on the stack because the read structure pointing to it is destroyed before
  // ReadPNGFrom returns.
  MemorySource source{data, size, 0};
  return ReadPNGFrom(nullptr, &source, width, height, hasAlpha, pixels);
}

namespace {
// Stops after the chunks before the pixel data, so the size is found without decoding rows.
bool ReadPNGHeader(png_structp png, png_infop info, FILE* file, uint32_t* width, uint32_t* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return true;
}

bool WritePNG(png_structp png, png_infop info, FILE* file, uint32_t width, uint32_t height, const uint8_t* rgba) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows go out top to bottom, each width * 4 bytes with no padding between them.
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, rgba + size_t(y) * width * 4);
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

bool GetPNGSize(const char* path, uint32_t* width, uint32_t* height) {
  FILE* file = fopen_utf8(path, "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngIgnore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && ReadPNGHeader(png, info, file, width, height);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(file);
  return ok;
}

void WritePNGFile(const char* path, uint32_t width, uint32_t height, const uint8_t* rgba) {
  FILE* file = fopen_utf8(path, "wb");
  if (!file) return;
  // With no handlers given, libpng uses its own error handler, which ends in a jump to the setjmp
  // in WritePNG.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) WritePNG(png, info, file, width, height, rgba);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  std::fclose(file);
}

}  // namespace zyr
