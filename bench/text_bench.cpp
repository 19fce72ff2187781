// Texts against the recording renderer: applying a string of 100, 2,000 and 20,000 characters and
// laying it out (bitmap and TrueType glyphs, the glyphs already made), and the first rendering of
// 1,000 code points beyond ASCII on a fresh font, with the page uploads (growths and new pages)
// counted.
#include <benchmark/benchmark.h>

#include <string>

#include "text/cfont.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

constexpr const char* kFont = "raw:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

zyrtest::RecordingRenderer& Renderer() {
  static zyrtest::InstalledRecordingRenderer* installed = [] {
    auto* renderer = new zyrtest::InstalledRecordingRenderer(zyr::kRendererOpenGL2, 1080, 1920);
    zyr::SetDisplayDeviceSize(1080, 1920);
    zyr::SetVirtualResolution(1080, 1920);
    zyr::ZYRShader::InitGlobals(0, 1080, 1920);
    return renderer;
  }();
  return **installed;
}

// Words of printable ASCII with spaces and a newline now and then.
std::string Words(size_t length, char first) {
  std::string text;
  for (size_t i = 0; text.size() < length; ++i) {
    if (i % 61 == 60) text += '\n';
    else if (i % 7 == 6) text += ' ';
    else text += char(first + i % 26);
  }
  text.resize(length);
  return text;
}

void SetStringAndLayout(benchmark::State& state, bool trueType) {
  Renderer();
  zyr::cFont font(kFont);
  zyr::cText text(0);
  text.SetSize(24);
  text.SetMaxWidth(1000);
  if (trueType) text.SetFont(&font);
  const size_t length = size_t(state.range(0));
  const std::string strings[2] = {Words(length, 'a'), Words(length, 'A')};
  text.SetString(strings[0].c_str());
  text.SetString(strings[1].c_str());
  size_t i = 0;
  for (auto _ : state) text.SetString(strings[i++ & 1].c_str());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(length));
}

void BM_SetStringBitmap(benchmark::State& state) { SetStringAndLayout(state, false); }
void BM_SetStringTrueType(benchmark::State& state) { SetStringAndLayout(state, true); }
BENCHMARK(BM_SetStringBitmap)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStringTrueType)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// No CJK font comes with the project's packages: the code points are DejaVu Sans's Latin,
// Greek and Cyrillic letters and symbols from U+0100 on.
void BM_FirstRenderingBeyondAscii(benchmark::State& state) {
  zyrtest::RecordingRenderer& renderer = Renderer();
  std::string text;
  {
    zyr::cFont font(kFont);
    zyr::cFontFace* face = font.GetFace(24);
    for (uint32_t code = 0x100, found = 0; found < 1000 && code < 0x2700; ++code) {
      if (!face->GetGlyph(code, 0)) continue;
      char bytes[4];
      text.append(bytes, zyr::ZYRString::EncodeUTF8Char(code, bytes));
      ++found;
    }
  }
  int64_t uploads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* font = new zyr::cFont(kFont);
    auto* label = new zyr::cText(0);
    label->SetSize(24);
    label->SetFont(font);
    renderer.ClearRecords();
    state.ResumeTiming();
    label->SetString(text.c_str());
    state.PauseTiming();
    uploads += renderer.Count("CreateImage2D");
    delete label;
    delete font;
    state.ResumeTiming();
  }
  state.counters["page_uploads"] = benchmark::Counter(double(uploads) / double(state.iterations()));
}
BENCHMARK(BM_FirstRenderingBeyondAscii)->Unit(benchmark::kMillisecond);

}  // namespace
