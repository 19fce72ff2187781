// The recording renderer's handle records and the helpers that its two source files share.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/apperrors.h"
#include "support/recording_renderer.h"

namespace zyrtest {

struct RecordingRenderer::Image : zyr::RendererImage {
  using Handle = zyr::RendererImage;
  uint32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t flags = 0;
  uint32_t levels = 1;
  uint32_t textureName = 0;
  std::vector<uint8_t> pixels;  // level 0, rows from the top
};

struct RecordingRenderer::Vertices : zyr::RendererVertices {
  using Handle = zyr::RendererVertices;
  uint32_t vertexSize = 0;
  std::vector<uint8_t> vertexData;
  uint32_t indexSize = 0;  // 2 or 4 once indices are set
  std::vector<uint8_t> indexData;
  uint32_t VertexCount() const { return uint32_t(vertexData.size() / vertexSize); }
  uint32_t IndexCount() const { return indexSize ? uint32_t(indexData.size() / indexSize) : 0; }
};

struct RecordingRenderer::FrameBuffer : zyr::RendererFrameBuffer {
  using Handle = zyr::RendererFrameBuffer;
  Image* colour = nullptr;
  Image* depth = nullptr;
};

struct RecordingRenderer::Pipeline : zyr::RendererPipeline {
  using Handle = zyr::RendererPipeline;
};
struct RecordingRenderer::Binding : zyr::RendererBinding {
  using Handle = zyr::RendererBinding;
};

// Reports an error as the renderers do and gives back the code.
inline int Fail(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline int Fail(int code, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  zyr::ReportMessage("Error", __FILE__, __LINE__, "%s", text);
  return code;
}

struct Hex {
  uint32_t value;
};
inline std::ostream& operator<<(std::ostream& out, Hex hex) { return out << "0x" << std::hex << hex.value << std::dec; }

template <class... Args>
void RecordingRenderer::Log(const char* operation, const Args&... args) {
  line_.str("");
  line_ << operation << '(';
  [[maybe_unused]] const char* separator = "";
  ((line_ << separator << args, separator = ", "), ...);
  line_ << ')';
  calls_.push_back(line_.str());
}

// The record of a live handle; a handle that is not (deleted, or never this renderer's) is
// reported. A null handle gives null silently.
template <class Record, class Handle>
Record* RecordingRenderer::Live(const Records<Record>& records, const Handle* handle, const char* operation) const {
  if (!handle) return nullptr;
  for (const auto& record : records)
    if (static_cast<const typename Record::Handle*>(record.get()) == handle) return record.get();
  Fail(zyr::kRendererUnusable, "%s: the handle is not a live one of this renderer", operation);
  return nullptr;
}

template <class Record>
Record* RecordingRenderer::Add(Records<Record>& records, const char* kind) {
  records.push_back(std::make_unique<Record>());
  Record* record = records.back().get();
  names_[static_cast<const typename Record::Handle*>(record)] = kind + std::to_string(++nameCounts_[kind]);
  return record;
}

template <class Record>
void RecordingRenderer::Remove(Records<Record>& records, Record* record) {
  names_.erase(static_cast<const typename Record::Handle*>(record));
  std::erase_if(records, [record](const std::unique_ptr<Record>& r) { return r.get() == record; });
}

}  // namespace zyrtest
