// Video playback over the recording renderer and the offline mixer, with clips made by the
// ffmpeg program: "colours.mkv" is 33 x 17 pixels, red for 10 s, green for 10 s, blue for 10 s
// (long enough that a busy machine still sees the colour where a test starts it), with a 440 Hz
// tone; "short.mkv" is 2 s of white, long enough to be seen playing too; "tone.ogg" has no
// picture.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <winapi/test.h>

#include "core/registries.h"
#include "sprites/sprites_fixture.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace videotest {

// The image the tests play their videos into.
inline constexpr uint32_t kImage = 7;

struct Colour {
  int red, green, blue;
};

class Videos : public spritetest::Sprites {
 protected:
  static void SetUpTestSuite() {
    clips_ = new zyrtest::TempFolder;
    const std::string folder = "cd '" + clips_->Path().string() + "' && ";
    std::string colours = "ffmpeg -v quiet ";
    for (const char* colour : {"red", "green", "blue"}) colours += "-f lavfi -i color=c=" + std::string(colour) + ":s=33x17:r=10:d=10,format=yuv444p ";
    colours +=
        "-f lavfi -i sine=frequency=440:duration=30 -filter_complex '[0][1][2]concat=n=3:v=1:a=0[v]' "
        "-map '[v]' -map 3 -c:v ffv1 -c:a pcm_s16le colours.mkv";
    available_ = std::system((folder + colours).c_str()) == 0 &&
                 std::system((folder + "ffmpeg -v quiet -f lavfi -i color=c=white:s=16x16:r=10:d=2 "
                                       "-pix_fmt yuv444p -c:v ffv1 short.mkv").c_str()) == 0 &&
                 std::system((folder + "ffmpeg -v quiet -f lavfi -i sine=duration=1 tone.ogg").c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }

  void SetUp() override {
    Sprites::SetUp();
    if (!available_) GTEST_SKIP() << "the ffmpeg program could not make the test clips";
    winapi::test::UseOfflineAudio();
    TakeReports();
  }

  void TearDown() override {
    zyr::DeleteVideo();
    winapi::test::UseOfflineAudio(false);
  }

  static std::string Clip(const char* name) { return "raw:" + (clips_->Path() / name).string(); }

  // Runs the per-frame update until the image shows a whole frame of one colour, or 30 s pass;
  // returns that colour, or -1s.
  static Colour NextFrame(uint32_t imageID) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      zyr::UpdateVideo();
      if (zyr::cImage* image = zyr::imageRegistry.GetItem(imageID)) {
        const imagetest::Pixels pixels = imagetest::PixelsOf(*image);
        if (!pixels.empty() && pixels[3] == 255) return Uniform(pixels);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {-1, -1, -1};
  }

  // Updates until the image shows a frame unlike the one it shows now.
  static Colour FrameAfter(uint32_t imageID) {
    ClearImage(imageID);
    return NextFrame(imageID);
  }

  static void ClearImage(uint32_t imageID) {
    if (zyr::cImage* image = zyr::imageRegistry.GetItem(imageID)) {
      const std::vector<uint8_t> clear(size_t(image->GetWidth()) * image->GetHeight() * 4, 0);
      image->LoadFromData(image->GetWidth(), image->GetHeight(), clear.data(), 0);
    }
  }

  // Updates until the video stops by itself, for at most 30 s.
  static bool RunToEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (zyr::GetVideoPlaying() && std::chrono::steady_clock::now() < deadline) {
      zyr::UpdateVideo();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !zyr::GetVideoPlaying();
  }

 private:
  // The colour of every pixel, or -1s when they differ by more than a rounding step.
  static Colour Uniform(const imagetest::Pixels& pixels) {
    for (size_t i = 4; i < pixels.size(); ++i)
      if (std::abs(int(pixels[i]) - int(pixels[i % 4])) > 2) return {-1, -1, -1};
    return {pixels[0], pixels[1], pixels[2]};
  }

  static inline zyrtest::TempFolder* clips_ = nullptr;
  static inline bool available_ = false;
};

inline bool Near(const Colour& a, const Colour& b) {
  return std::abs(a.red - b.red) <= 12 && std::abs(a.green - b.green) <= 12 && std::abs(a.blue - b.blue) <= 12;
}

inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

constexpr Colour kRed{255, 0, 0}, kGreen{0, 128, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

}  // namespace videotest
