// JPEG reading and writing with libjpeg. Grey and colour files are read as RGBA; CMYK and YCCK
// files are converted to it; other layouts are refused.
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "files/filepaths.h"
#include "images/imagecodecs.h"
#include "zyr.h"

namespace zyr {
namespace {

struct JPEGError {
  jpeg_error_mgr manager;
  jmp_buf recovery;
};

[[noreturn]] void JPEGErrorExit(j_common_ptr info) {
  char text[32];
  std::snprintf(text, sizeof text, "JPEG Error: %d", info->err->msg_code);
  Warning(text);
  std::longjmp(reinterpret_cast<JPEGError*>(info->err)->recovery, 1);
}

// Warnings are dropped, except the end of a cut file: its picture would be partly made up.
void JPEGWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JPEGErrorExit(info);
}

// Adobe files store CMYK inverted; others store it plainly.
void CMYKToRGBA(const uint8_t* in, uint8_t* out, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
    const uint32_t c = inverted ? in[0] : 255u - in[0], m = inverted ? in[1] : 255u - in[1];
    const uint32_t y = inverted ? in[2] : 255u - in[2], k = inverted ? in[3] : 255u - in[3];
    out[0] = uint8_t(c * k / 255);
    out[1] = uint8_t(m * k / 255);
    out[2] = uint8_t(y * k / 255);
    out[3] = 255;
  }
}

// The arrays a decompression fills; they stay reachable when an error jumps out of it.
struct JPEGBuffers {
  uint8_t* out = nullptr;
  uint8_t* line = nullptr;
};

// Decompression after the header; the error manager's recovery point is set by the caller.
bool Decompress(jpeg_decompress_struct& info, JPEGBuffers& buffers, uint32_t* width, uint32_t* height) {
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (info.num_components != (cmyk ? 4 : info.num_components == 1 ? 1 : 3)) return false;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  // The output size is known before anything is allocated for it: a declared size beyond the
  // limit is refused before the library's buffers exist.
  jpeg_calc_output_dimensions(&info);
  const uint32_t w = info.output_width, h = info.output_height;
  if (!DecodeSizeAllowed(w, h)) return false;
  jpeg_start_decompress(&info);
  buffers.out = new uint8_t[size_t(w) * h * 4];
  if (cmyk) buffers.line = new uint8_t[size_t(w) * 4];
  while (info.output_scanline < h) {
    uint8_t* row = buffers.out + size_t(info.output_scanline) * w * 4;
    JSAMPROW target = cmyk ? buffers.line : row;
    jpeg_read_scanlines(&info, &target, 1);
    if (cmyk) CMYKToRGBA(buffers.line, row, w, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

bool LoadJPEGFromFile(const char* path, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels) {
  FILE* file = fopen_utf8(path, "rb");
  if (!file) return false;
  jpeg_decompress_struct info;
  JPEGError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JPEGErrorExit;
  error.manager.emit_message = JPEGWarning;
  JPEGBuffers buffers;
  bool ok = false;
  jpeg_create_decompress(&info);
  if (!setjmp(error.recovery)) {
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    ok = Decompress(info, buffers, width, height);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  delete[] buffers.line;
  if (!ok) {
    delete[] buffers.out;
    return false;
  }
  *hasAlpha = false;
  *pixels = buffers.out;
  return true;
}

bool GetJPEGSize(const char* path, uint32_t* width, uint32_t* height) {
  FILE* file = fopen_utf8(path, "rb");
  if (!file) return false;
  jpeg_decompress_struct info;
  JPEGError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JPEGErrorExit;
  error.manager.emit_message = JPEGWarning;
  bool ok = false;
  jpeg_create_decompress(&info);
  if (!setjmp(error.recovery)) {
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    *width = info.image_width;
    *height = info.image_height;
    ok = true;
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return ok;
}

void WriteJPEGFile(const char* path, int quality, const uint8_t* rgba, uint32_t width, uint32_t height) {
  FILE* file = fopen_utf8(path, "wb");
  if (!file) return;
  uint8_t* rgb = new uint8_t[size_t(width) * height * 3];
  for (size_t i = 0, count = size_t(width) * height; i < count; ++i) std::memcpy(rgb + i * 3, rgba + i * 4, 3);
  jpeg_compress_struct info;
  JPEGError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JPEGErrorExit;
  error.manager.emit_message = JPEGWarning;
  jpeg_create_compress(&info);
  if (!setjmp(error.recovery)) {
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
      JSAMPROW row = rgb + size_t(info.next_scanline) * width * 3;
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
  }
  jpeg_destroy_compress(&info);
  std::fclose(file);
  delete[] rgb;
}

}  // namespace zyr
