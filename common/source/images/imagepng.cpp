// PNG reading and writing with libpng. Every PNG is read as 8-bit RGBA.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "files/filepaths.h"
#include "images/imagecodecs.h"
#include "zyr.h"

namespace zyr {
namespace {

// No chunk may make libpng allocate more than this; longer ones fail the read at once.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngIgnore(png_structp, png_const_charp) {}

// The engine reads pixels only: every chunk besides the header, palette, transparency and image
// data is skipped unread, so text, colour profiles and the like cost nothing whatever they claim.
void ReadPixelChunksOnly(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
}

struct MemorySource {
  const uint8_t* data;
  uint32_t size;
  uint32_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->size - source->position) png_error(png, "read beyond the data");
  std::memcpy(out, source->data + source->position, length);
  source->position += uint32_t(length);
}

// The arrays a read fills; they stay reachable when an error jumps out of it.
struct PngBuffers {
  uint8_t* pixels = nullptr;
  png_bytep* rows = nullptr;
};

// The whole image as 8-bit RGBA straight into the caller's array: 16-bit channels stripped,
// packed pixels unpacked, palettes, grey and transparency chunks expanded, opaque alpha added
// where the file has none. False after any libpng error.
bool ReadPNG(png_structp png, png_infop info, PngBuffers& buffers, uint32_t* width, uint32_t* height,
             bool* hasAlpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxDecodeSide, kMaxDecodeSide);
  ReadPixelChunksOnly(png);
  png_read_info(png, info);
  const uint32_t w = png_get_image_width(png, info);
  const uint32_t h = png_get_image_height(png, info);
  if (!DecodeSizeAllowed(w, h)) return false;
  *hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
  buffers.pixels = new uint8_t[size_t(w) * h * 4];
  buffers.rows = new png_bytep[h];
  for (uint32_t y = 0; y < h; ++y) buffers.rows[y] = buffers.pixels + size_t(y) * w * 4;
  png_read_image(png, buffers.rows);
  png_read_end(png, nullptr);
  *width = w;
  *height = h;
  return true;
}

bool ReadPNGFrom(FILE* file, MemorySource* memory, uint32_t* width, uint32_t* height, bool* hasAlpha,
                 uint8_t** pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngIgnore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  PngBuffers buffers;
  bool ok = false;
  if (info) {
    if (file) png_init_io(png, file);
    else png_set_read_fn(png, memory, ReadFromMemory);
    ok = ReadPNG(png, info, buffers, width, height, hasAlpha);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  delete[] buffers.rows;
  if (!ok) delete[] buffers.pixels;
  else *pixels = buffers.pixels;
  return ok;
}

}  // namespace

bool LoadPNGFromFile(const char* path, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels) {
  FILE* file = fopen_utf8(path, "rb");
  if (!file) return false;
  const bool ok = ReadPNGFrom(file, nullptr, width, height, hasAlpha, pixels);
  std::fclose(file);
  return ok;
}

bool LoadPNGFromMemory(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height, bool* hasAlpha,
                       uint8_t** pixels) {
  MemorySource source{data, size, 0};
  return ReadPNGFrom(nullptr, &source, width, height, hasAlpha, pixels);
}

namespace {
bool ReadPNGHeader(png_structp png, png_infop info, FILE* file, uint32_t* width, uint32_t* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  ReadPixelChunksOnly(png);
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
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) WritePNG(png, info, file, width, height, rgba);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  std::fclose(file);
}

}  // namespace zyr
