// FFmpeg's libraries come with the first video a program opens, not with start-up: a program that
// shows none never maps them. The check runs in a fresh process of this test alone, where no
// earlier test has opened a video.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "video_fixture.h"

namespace {

using videotest::Videos;

bool FormatLibraryLoaded() {
  const std::string name = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
  return dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

TEST_F(Videos, FFmpegIsLoadedByTheFirstVideoOnly) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a fork of this one
  EXPECT_EXIT(
      {
        if (FormatLibraryLoaded()) std::_Exit(1);
        if (zyr::LoadVideo(Clip("short.mkv").c_str()) != 1) std::_Exit(2);
        std::_Exit(FormatLibraryLoaded() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
