// Texts and fonts over one recording renderer that lives as long as the test program, so that
// the built-in font images and the default font's glyph pages made by one test stay valid for
// the next; a display of square virtual units (1000 x 1000 on a 1000 x 1000 surface, one device
// pixel a unit) unless a test changes it; temporary folders and captured reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "text/cfont.h"
#include "core/display_fixture.h"
#include "core/files_fixture.h"
#include "sprites/cspritemgr.h"
#include "text/ctext.h"
#include "support/recording_renderer.h"
#include "zyrshader.h"

namespace texttest {

inline constexpr const char* kDejaVuSans = "raw:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuMono = "raw:/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The key codes that edit text.
inline constexpr uint32_t kBackspace = 8, kEnter = 13, kEscape = 27, kEnd = 35, kHome = 36, kLeft = 37,
                          kRight = 39, kDelete = 46;

inline zyrtest::RecordingRenderer& SharedRenderer() {
  static zyrtest::InstalledRecordingRenderer* installed = [] {
    auto* renderer = new zyrtest::InstalledRecordingRenderer(zyr::kRendererOpenGL2, 1000, 1000);
    zyr::ZYRShader::InitGlobals(0, 1000, 1000);
    return renderer;
  }();
  return **installed;
}

class Texts : public zyrtest::EngineFolders {
 protected:
  Texts() : renderer(SharedRenderer()) {
    displaytest::ResetDisplay({zyr::kRendererOpenGL2, 1000, 1000, 1000, 1000});
    zyr::cText::SetTrueTypeDefault(false);
    renderer.ClearRecords();
  }
  ~Texts() override {
    zyr::spriteMgr.ClearAll();
    texts_.clear();
    fonts_.clear();
  }

  zyr::cText* Text(const char* string, uint32_t capacity = 0) {
    texts_.push_back(std::make_unique<zyr::cText>(capacity));
    if (string) texts_.back()->SetString(string);
    return texts_.back().get();
  }
  zyr::cFont* Font(const char* path = kDejaVuSans) {
    fonts_.push_back(std::make_unique<zyr::cFont>(path));
    return fonts_.back().get();
  }
  // A TrueType text of the given pixel size on its own DejaVu Sans.
  zyr::cText* TrueTypeText(const char* string, float size, zyr::cFont* font = nullptr) {
    zyr::cText* text = Text(nullptr);
    text->SetSize(size);
    text->SetFont(font ? font : Font());
    text->SetString(string);
    return text;
  }

  zyrtest::RecordingRenderer& renderer;
  // Texts go before the fonts they use.
  std::vector<std::unique_ptr<zyr::cFont>> fonts_;
  std::vector<std::unique_ptr<zyr::cText>> texts_;
};

}  // namespace texttest
