// Animated images: GIF decoding into whole-canvas frames kept zlib-compressed, and the per-frame
// stepping of every animated image on the engine timer.
#include <gif_lib.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "files/cfile.h"
#include "images/cimage.h"
#include "images/imagecodecs.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr uint32_t kFirstFrameCapacity = 4;
// Every frame is the whole canvas, drawn, compressed and uploaded in turn, so a few bytes of file
// could ask for minutes of work: the canvas is bounded, and so are the pixels of all frames
// together, to as many as one image may have.
constexpr uint64_t kMaxCanvasPixels = uint64_t(1) << 22;
constexpr uint8_t kGraphicControl = 0xF9;

int ReadFromFile(GifFileType* gif, GifByteType* out, int length) {
  return static_cast<cFile*>(gif->UserData)->ReadData(reinterpret_cast<char*>(out), uint32_t(length));
}

// The decoder over an open file; closed with the object.
struct GIFReader {
  cFile file;
  GifFileType* gif = nullptr;
  explicit GIFReader(const char* path) {
    if (!file.OpenToRead(path)) return;
    int error = 0;
    gif = DGifOpen(&file, ReadFromFile, &error);
  }
  ~GIFReader() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

// The graphic control in force for the frames that follow it.
struct FrameControl {
  uint32_t delay = 10;  // hundredths of a second
  uint32_t disposal = 0;
  int transparent = -1;
};

uint32_t Opaque(const GifColorType& colour) {
  uint8_t bytes[4] = {colour.Red, colour.Green, colour.Blue, 255};
  uint32_t pixel;
  std::memcpy(&pixel, bytes, 4);
  return pixel;
}

// The colour map's background entry as an opaque pixel, transparent black when the index lies
// outside the map.
uint32_t Background(const GifFileType* gif, const ColorMapObject* map) {
  if (!map || gif->SBackGroundColor < 0 || gif->SBackGroundColor >= map->ColorCount) return 0;
  return Opaque(map->Colors[gif->SBackGroundColor]);
}

void Fill(uint32_t* canvas, size_t count, uint32_t pixel) {
  for (size_t i = 0; i < count; ++i) canvas[i] = pixel;
}

bool ReadExtension(GifFileType* gif, FrameControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == kGraphicControl && block && block[0] >= 4) {
    control.delay = uint32_t(block[2]) | uint32_t(block[3]) << 8;
    control.disposal = (block[1] >> 2) & 7;
    control.transparent = (block[1] & 1) ? block[4] : -1;
  }
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Draws one frame's rows onto the canvas, clipped to it; false when a row cannot be read.
bool DrawFrame(GifFileType* gif, const ColorMapObject* map, const FrameControl& control, uint32_t* canvas) {
  const GifImageDesc& desc = gif->Image;
  const int screenWidth = gif->SWidth, screenHeight = gif->SHeight;
  GifPixelType* line = new GifPixelType[size_t(desc.Width) + 1];
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  bool ok = true;
  for (int pass = 0; pass < passes && ok; ++pass) {
    const int start = desc.Interlace ? kPassStart[pass] : 0;
    const int step = desc.Interlace ? kPassStep[pass] : 1;
    for (int row = start; row < desc.Height && ok; row += step) {
      if (DGifGetLine(gif, line, desc.Width) == GIF_ERROR) {
        ok = false;
        break;
      }
      const int y = desc.Top + row;
      if (y < 0 || y >= screenHeight || !map) continue;
      for (int x = 0; x < desc.Width; ++x) {
        const int index = line[x];
        const int cx = desc.Left + x;
        if (index == control.transparent || cx >= screenWidth || index >= map->ColorCount) continue;
        canvas[size_t(y) * size_t(screenWidth) + size_t(cx)] = Opaque(map->Colors[index]);
      }
    }
  }
  delete[] line;
  return ok;
}

}  // namespace

void cImage::JoinAnimatedList() {
  if (m_bAnimated) return;
  m_bAnimated = true;
  m_pNextAnimated = s_pAnimatedList;
  if (s_pAnimatedList) s_pAnimatedList->m_pPrevAnimated = this;
  s_pAnimatedList = this;
}

void cImage::FreeFrames() {
  if (!m_aFrames) return;
  for (uint32_t i = 0; i < m_aFrames->GetCount(); ++i) {
    cImageFrame* frame = m_aFrames->GetItem(i);
    delete[] frame->data;
    delete frame;
  }
  delete m_aFrames;
  m_aFrames = nullptr;
  m_iCurrentFrame = 0;
  m_fLastFrameTime = 0;
}

void CompressFrame(cImageFrame& frame, const uint8_t* pixels, uint32_t width, uint32_t height) {
  delete[] frame.data;
  frame.data = nullptr;
  frame.size = 0;
  frame.width = width;
  frame.height = height;
  if (!pixels) return;
  const uLong size = uLong(width) * height * 4;
  uLongf compressedSize = compressBound(size);
  std::unique_ptr<uint8_t[]> bound(new uint8_t[compressedSize]);
  if (compress2(bound.get(), &compressedSize, pixels, size, 1) != Z_OK) return;
  // Kept at its compressed size: a frame of a mostly unchanged canvas is small.
  frame.data = new uint8_t[compressedSize];
  std::memcpy(frame.data, bound.get(), compressedSize);
  frame.size = uint32_t(compressedSize);
}

void cImage::AddFrame(const uint8_t* canvas, uint32_t width, uint32_t height, float delay) {
  cImageFrame* frame = new cImageFrame;
  frame->delay = delay;
  CompressFrame(*frame, canvas, width, height);
  m_aFrames->Add(frame);
}

bool cImage::LoadGIF(const char* file, uint8_t** pixels, uint32_t* width, uint32_t* height) {
  GIFReader reader(file);
  GifFileType* gif = reader.gif;
  if (!gif || !DecodeSizeAllowed(uint64_t(gif->SWidth), uint64_t(gif->SHeight)) ||
      uint64_t(gif->SWidth) * uint64_t(gif->SHeight) > kMaxCanvasPixels) {
    Warning("Failed to load gif image");
    return false;
  }
  const uint32_t screenWidth = uint32_t(gif->SWidth), screenHeight = uint32_t(gif->SHeight);
  const size_t count = size_t(screenWidth) * screenHeight;
  uint32_t* canvas = new uint32_t[count];
  Fill(canvas, count, Background(gif, gif->SColorMap));
  *width = screenWidth;
  *height = screenHeight;

  FreeFrames();
  m_aFrames = new cArray<cImageFrame>(kFirstFrameCapacity);
  JoinAnimatedList();

  FrameControl control;
  bool ok = true;
  GifRecordType record;
  while (ok && DGifGetRecordType(gif, &record) != GIF_ERROR && record != TERMINATE_RECORD_TYPE) {
    if (record == EXTENSION_RECORD_TYPE) {
      ok = ReadExtension(gif, control);
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) continue;
    if (uint64_t(GetFrameCount() + 1) * count > kMaxDecodePixels) {
      ok = false;
      break;
    }
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map) Warning("GIF frame has no colour map, it is skipped");
    else if (control.disposal == 2) Fill(canvas, count, Background(gif, map));
    ok = DrawFrame(gif, map, control, canvas);
    if (!ok || !map) continue;
    AddFrame(reinterpret_cast<const uint8_t*>(canvas), screenWidth, screenHeight, float(control.delay) / 100.0f);
    if (m_aFrames->GetCount() == 1) {
      *pixels = new uint8_t[count * 4];
      std::memcpy(*pixels, canvas, count * 4);
    }
  }
  delete[] canvas;
  if (!ok) Warning("Failed to load gif image");
  else if (!GetFrameCount()) Warning("Failed to parse gif image");
  if (!ok || !GetFrameCount()) {
    // A failed load shows the missing-image picture, which must not be replaced by stray frames.
    FreeFrames();
    delete[] *pixels;
    *pixels = nullptr;
    return false;
  }
  return true;
}

bool cImage::GetGIFSize(const char* file, uint32_t* width, uint32_t* height) {
  GIFReader reader(file);
  if (!reader.gif) return false;
  *width = uint32_t(reader.gif->SWidth);
  *height = uint32_t(reader.gif->SHeight);
  return true;
}

void cImage::ShowFrame(uint32_t index) {
  const cImageFrame* frame = m_aFrames->GetItem(index);
  if (frame->data) {
    uLongf size = uLongf(frame->width) * frame->height * 4;
    uint8_t* pixels = new uint8_t[size];
    if (uncompress(pixels, &size, frame->data, frame->size) == Z_OK) LoadFromData(frame->width, frame->height, pixels, 0);
    delete[] pixels;
  }
  m_iCurrentFrame = index;
}

void cImage::UpdateAnimatedImages() {
  for (cImage* image = s_pAnimatedList; image; image = image->m_pNextAnimated) {
    if (image->GetFrameCount() <= 1) continue;
    const float now = Timer();
    if (image->m_fLastFrameTime == 0) {
      image->m_fLastFrameTime = now;
      continue;
    }
    const float delay = image->m_aFrames->GetItem(image->m_iCurrentFrame)->delay;
    if (now > image->m_fLastFrameTime + delay || now < image->m_fLastFrameTime - 0.1f) {
      image->ShowFrame(image->m_iCurrentFrame + 1 < image->GetFrameCount() ? image->m_iCurrentFrame + 1 : 0);
      image->m_fLastFrameTime = now;
    }
  }
}

}  // namespace zyr
