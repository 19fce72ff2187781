// Ordinary H.264 clips of sizes whose frame rows the scaler writes in wide steps: decoding and
// playing them leaves the heap intact. The scaler's writes are outside the sanitizers' sight, so
// each clip is played many times in a child process with the allocator's own checks, where a
// write past the frame shows as an abort.
#include <cstdlib>

#include "support/test_inputs.h"
#include "video_fixture.h"

namespace {

using videotest::Videos;

using videotest::kImage;

// ThreadSanitizer refuses the fork of a process whose decoder threads run; the plain and
// AddressSanitizer runs play the clips.
#if defined(__SANITIZE_THREAD__)
constexpr bool kCanForkPlayers = false;
#elif defined(__has_feature)
constexpr bool kCanForkPlayers = !__has_feature(thread_sanitizer);
#else
constexpr bool kCanForkPlayers = true;
#endif

TEST_F(Videos, H264ClipsOfAnySizePlayWithoutWritingPastTheirFrames) {
  if (!kCanForkPlayers) GTEST_SKIP() << "forking a process with running threads";
  for (const char* clip : {"video-18x10.mp4", "video-2x2.mp4"}) {
    const std::string path = "raw:" + zyrtest::TestInput(clip).string();
    EXPECT_EXIT(
        {
          for (int run = 0; run < 20; ++run) {
            if (zyr::LoadVideo(path.c_str()) != 1) std::_Exit(1);
            zyr::PlayVideoToImage(kImage);
            RunToEnd();
            zyr::DeleteVideo();
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << clip;
  }
}

}  // namespace
