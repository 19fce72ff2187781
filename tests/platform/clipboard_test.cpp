// The clipboard's plain text, through SDL's clipboard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include <winapi/winapi.h>

#include "core/files_fixture.h"
#include "zyr.h"

namespace {

using zyrtest::Take;

// Sets clipboard text and reads it back, with SDL's video subsystem started on the offscreen
// driver before a test and released after it.
class Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    // SDL picks the driver while the subsystem starts, so the variable must be set first.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(Clipboard, TextRoundTripsBytesUnchanged) {
  for (const char* text : {"score: 100", "\xE2\x98\x85 star", "", "two\r\nlines"}) {
    zyr::SetClipboardText(text);
    EXPECT_EQ(Take(zyr::GetClipboardText()), text);
  }
  zyr::SetClipboardText(nullptr);
  EXPECT_EQ(Take(zyr::GetClipboardText()), "");
}

TEST_F(Clipboard, NothingWhileItCannotBeOpened) {
  zyr::SetClipboardText("kept");
  ASSERT_TRUE(winapi::OpenClipboard(nullptr));  // held by someone else
  zyr::SetClipboardText("lost");
  // The refused write leaves "kept" in place, and it can be read again after CloseClipboard.
  EXPECT_EQ(Take(zyr::GetClipboardText()), "");
  winapi::CloseClipboard();
  EXPECT_EQ(Take(zyr::GetClipboardText()), "kept");
}

}  // namespace
