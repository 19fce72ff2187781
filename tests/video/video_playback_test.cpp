// Loading, playing, seeking, pausing and stopping a clip, read back from the video image; the
// end of the clip, also through the main window's video event message; the image and sprite
// rules; the volume; the reports of bad files.
#include <winapi/winapi.h>

#include "video_fixture.h"

namespace zyr {
// The main window's procedure, declared here so that the event message test can register it for a
// window of its own.
winapi::LRESULT WndProc(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);
}

namespace {

using videotest::kBlue;
using videotest::kGreen;
using videotest::kRed;
using videotest::kWhite;
using videotest::Near;
using videotest::Videos;

using videotest::kImage;

TEST_F(Videos, SizeAndDurationAreKnownAfterLoadingAndBeforePlaying) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  EXPECT_EQ(zyr::GetVideoWidth(), 33.0f);
  EXPECT_EQ(zyr::GetVideoHeight(), 17.0f);
  // Three colours of 10 s each give 30 s; the tolerance allows for rounding in the container's
  // stored duration.
  EXPECT_NEAR(zyr::GetVideoDuration(), 30.0f, 0.05f);
  EXPECT_EQ(zyr::GetVideoPosition(), 0.0f);
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  EXPECT_EQ(TakeReports(), "");
}

// The odd width and height exercise row ends that don't fill a pixel pair. NextFrame returns -1s
// unless the whole image has one colour, so a skewed or partly filled row fails as well as a wrong
// colour.
TEST_F(Videos, FramesOfAnOddSizeReachTheImageWithTheirColours) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(zyr::GetVideoPlaying(), 1);
  // The image is looked up before any update: the play call itself makes it at the clip's size,
  // ahead of the first frame.
  zyr::cImage* image = zyr::imageRegistry.GetItem(kImage);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 33u);
  EXPECT_EQ(image->GetHeight(), 17u);
  const videotest::Colour first = NextFrame(kImage);
  EXPECT_TRUE(Near(first, kRed)) << first;
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Videos, APendingPositionStartsTheFirstPlayThereAndOneBeyondTheEndStartsAtZero) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  // Nothing plays yet, so the position is kept for the play call. 25 s lies in the blue third,
  // from 20 s to 30 s.
  zyr::SetVideoPosition(25);
  zyr::PlayVideoToImage(kImage);
  const videotest::Colour late = NextFrame(kImage);
  EXPECT_TRUE(Near(late, kBlue)) << late;
  EXPECT_GE(zyr::GetVideoPosition(), 25.0f);

  // Loading again replaces the first video and its image, so the blue frame can't be mistaken for
  // a new one.
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::SetVideoPosition(60);
  const auto started = std::chrono::steady_clock::now();
  zyr::PlayVideoToImage(kImage);
  const videotest::Colour first = NextFrame(kImage);
  EXPECT_TRUE(Near(first, kRed)) << first;
  // From zero the clock is no further on than the time it has run.
  const float position = zyr::GetVideoPosition();
  // The start was noted before the play call and the end is read after the position, so the
  // elapsed time is an upper bound for a clock that began at zero. The extra millisecond absorbs
  // float rounding.
  EXPECT_LE(position, std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count() + 0.001f);
}

TEST_F(Videos, SeekingWhilePlayingShowsTheFrameThereAndSeekingPastTheEndStops) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  ASSERT_TRUE(Near(NextFrame(kImage), kRed));
  zyr::SetVideoPosition(15);
  // FrameAfter clears the image first; otherwise the red frame already there could be returned
  // before the seek takes effect. 15 s is in the middle of green.
  const videotest::Colour middle = FrameAfter(kImage);
  EXPECT_TRUE(Near(middle, kGreen)) << middle;
  EXPECT_GE(zyr::GetVideoPosition(), 15.0f);

  // The clip's own length already counts as past the end: the video stops and the position returns
  // to zero, with no last frame held.
  zyr::SetVideoPosition(30);
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  EXPECT_EQ(zyr::GetVideoPosition(), 0.0f);
}

TEST_F(Videos, PauseHoldsThePositionAndPlayingAgainResumesFromIt) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::SetVideoPosition(12.5f);
  zyr::PlayVideoToImage(kImage);
  ASSERT_TRUE(Near(NextFrame(kImage), kGreen));
  zyr::PauseVideo();
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  const float paused = zyr::GetVideoPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Exact equality is intended: a paused clock must not move at all during the 200 ms sleep.
  EXPECT_EQ(zyr::GetVideoPosition(), paused);

  // Playing again runs the clock on from the paused position: ahead of it by no more than the
  // time the call and the query took.
  const auto before = std::chrono::steady_clock::now();
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(zyr::GetVideoPlaying(), 1);
  const float resumed = zyr::GetVideoPosition();
  const float took = std::chrono::duration<float>(std::chrono::steady_clock::now() - before).count();
  EXPECT_GE(resumed, paused);
  // If the pause was at 12.6 s and the two calls took 0.01 s, the position may be 12.611 s at
  // most. A clock that had kept running through the 200 ms sleep would exceed that.
  EXPECT_LE(resumed, paused + took + 0.001f) << "the call and the query took " << took << " s";
  EXPECT_TRUE(Near(FrameAfter(kImage), kGreen));
}

TEST_F(Videos, AfterStopPlayingAgainStartsAtZero) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::SetVideoPosition(22.5f);
  zyr::PlayVideoToImage(kImage);
  ASSERT_TRUE(Near(NextFrame(kImage), kBlue));
  zyr::StopVideo();
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  EXPECT_EQ(zyr::GetVideoPosition(), 0.0f);

  zyr::PlayVideoToImage(kImage);
  // The image may still show the blue frame from before the stop, so it is cleared before waiting
  // for red.
  const videotest::Colour first = FrameAfter(kImage);
  EXPECT_TRUE(Near(first, kRed)) << first;
}

TEST_F(Videos, TheEndOfTheClipStopsItAndHidesTheScreenSprite) {
  ASSERT_EQ(zyr::LoadVideo(Clip("short.mkv").c_str()), 1);
  zyr::PlayVideo();
  EXPECT_EQ(zyr::GetVideoPlaying(), 1);
  // The renderer's record of draws grows as the test runs, so each check compares its length
  // before and after an update.
  const size_t drawsBefore = renderer->Draws().size();
  zyr::UpdateVideo();
  EXPECT_GT(renderer->Draws().size(), drawsBefore) << "the sprite is drawn while the video plays";

  ASSERT_TRUE(RunToEnd());
  // Counted afresh, because the updates inside RunToEnd draw the sprite too while the clip plays.
  const size_t drawsAtEnd = renderer->Draws().size();
  zyr::UpdateVideo();
  EXPECT_EQ(renderer->Draws().size(), drawsAtEnd) << "the sprite is hidden at the end";
  EXPECT_EQ(zyr::GetVideoPosition(), 0.0f);

  // The clip is still loaded after its end, so playing again needs no new LoadVideo.
  zyr::PlayVideo();
  zyr::UpdateVideo();
  EXPECT_GT(renderer->Draws().size(), drawsAtEnd) << "playing again shows the sprite";
}

// Without the per-frame update, the window's message 0x8002 reads the session's events.
TEST_F(Videos, TheVideoEventMessageStopsAClipThatEnded) {
  // SDL's offscreen driver lets the window be created on a machine without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const winapi::WNDCLASSEXW windowClass{
      .cbSize = sizeof(winapi::WNDCLASSEXW), .lpfnWndProc = zyr::WndProc, .lpszClassName = L"VIDEOEVENTS"};
  winapi::RegisterClassExW(&windowClass);
  const winapi::HWND window =
      winapi::CreateWindowExW(0, L"VIDEOEVENTS", L"", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(zyr::LoadVideo(Clip("short.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // UpdateVideo is left out of this loop on purpose, so the stop has to come through the posted
  // message. The clip lasts 2 s, so the message is posted again each round and the queue is
  // emptied before the next.
  while (zyr::GetVideoPlaying() && std::chrono::steady_clock::now() < deadline) {
    winapi::PostMessageW(window, 0x8002, 0, 0);
    winapi::MSG message;
    while (winapi::PeekMessageW(&message, nullptr, 0, 0, winapi::PM_REMOVE)) winapi::DispatchMessageW(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The loop also ends at its deadline, so the stop itself still has to be checked.
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  winapi::DestroyWindow(window);
}

TEST_F(Videos, ThePlayImageIsAFreeIdHoldingTheFrames) {
  ASSERT_EQ(zyr::LoadVideo(Clip("short.mkv").c_str()), 1);
  // Asked just before the play call, while no other image is being added, this gives the same free
  // ID that PlayVideo will take.
  const uint32_t expected = zyr::imageRegistry.GetFreeID(0x7FFFFFFF);
  zyr::PlayVideo();
  const videotest::Colour frame = NextFrame(expected);
  EXPECT_TRUE(Near(frame, kWhite)) << frame;
}

TEST_F(Videos, AnImageIdHeldByAnotherImageIsRefusedAndTheVideoImageCannotMove) {
  zyr::cImage* other = Image(4, 4);
  zyr::imageRegistry.AddItem(other, kImage);
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(TakeReports(), "Failed to play video to image, image already exists\n");
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  // The refused call must leave the other image registered and at its own width of 4, not resized
  // to the clip's 33.
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), other);
  EXPECT_EQ(other->GetWidth(), 4u);
  zyr::imageRegistry.RemoveItem(kImage);

  // The refusal keeps the video loaded, so it can still play into a free ID. Once it has an image,
  // a different ID is refused, and the video goes on filling the first one.
  zyr::PlayVideoToImage(kImage + 1);
  ASSERT_TRUE(Near(NextFrame(kImage + 1), kRed));
  zyr::PlayVideoToImage(kImage + 2);
  EXPECT_EQ(TakeReports(),
            "Cannot change video image ID during playback, call DeleteVideo first then PlayVideoToImage with the "
            "new ID\n");
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage + 2), nullptr);
  EXPECT_TRUE(Near(FrameAfter(kImage + 1), kRed));
}

TEST_F(Videos, DeletingTheVideoImageLeavesTheVideoToMakeItAgain) {
  struct Case {
    const char* call;
    void (*remove)();
  } cases[] = {{"DeleteImage", [] { zyr::DeleteImage(kImage); }}, {"DeleteAllImages", [] { zyr::DeleteAllImages(); }}};
  // Both ways of deleting take the image away behind the playing video's back. Each round loads
  // its own video and ends with DeleteVideo, so the second starts with the ID free.
  for (const Case& c : cases) {
    ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
    zyr::PlayVideoToImage(kImage);
    ASSERT_TRUE(Near(NextFrame(kImage), kRed)) << c.call;
    c.remove();
    // About 100 ms of updates, one frame's time at 10 frames a second, run while the image is
    // gone.
    for (int update = 0; update < 5; ++update) {
      zyr::UpdateVideo();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Playing into the same ID is allowed during playback, and it makes the missing image again.
    zyr::PlayVideoToImage(kImage);
    EXPECT_TRUE(Near(NextFrame(kImage), kRed)) << c.call;
    zyr::DeleteVideo();
    EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr) << c.call;
  }
  // The screen sprite shows the image made again.
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  const uint32_t played = zyr::imageRegistry.GetFreeID(0x7FFFFFFF);
  zyr::PlayVideo();
  ASSERT_TRUE(Near(NextFrame(played), kRed));
  zyr::DeleteImage(played);
  zyr::PlayVideo();
  ASSERT_TRUE(Near(NextFrame(played), kRed));
  zyr::UpdateVideo();
  ASSERT_FALSE(renderer->Draws().empty());
  ASSERT_FALSE(renderer->Draws().back().images.empty());
  // The last draw must use the image now registered under the ID, not the deleted one the sprite
  // showed before.
  EXPECT_EQ(renderer->Draws().back().images[0], zyr::imageRegistry.GetItem(played));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Videos, TheVolumeScalesTheClipsSound) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  ASSERT_TRUE(Near(NextFrame(kImage), kRed));
  // The mean level of the next 512 frames of the mix; the tone's is about 0.08. The session
  // queues sound a little ahead of its clock, so a busy machine may need a moment to catch up.
  const auto loudness = [](bool waitForSound) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      // 512 frames of two channels make 1024 samples. A sine's mean absolute level is 2/π of its
      // peak, so 0.08 corresponds to a peak of about 0.125.
      std::vector<float> mix(512 * 2);
      winapi::test::RenderAudio(mix.data(), 512);
      double sum = 0;
      for (float sample : mix) sum += std::abs(sample);
      // Silence is returned at once unless the caller waits for sound; a waiting caller tries
      // again until some arrives or 30 s pass.
      if (!waitForSound || sum > 0 || std::chrono::steady_clock::now() > deadline) return sum / double(mix.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  EXPECT_GT(loudness(true), 0.02);
  zyr::SetVideoVolume(0);
  // No waiting here, since silence is the expected result and waiting would use up the whole
  // deadline.
  EXPECT_EQ(loudness(false), 0.0);
  zyr::SetVideoVolume(250);
  EXPECT_GT(loudness(true), 0.02) << "above 100 counts as 100";
}

TEST_F(Videos, DeletingReleasesTheImageAndRestoresTheDefaults) {
  // Deleting with no video loaded is allowed and leaves the defaults: -1 for the sizes and 0 for
  // the duration.
  zyr::DeleteVideo();
  EXPECT_EQ(zyr::GetVideoWidth(), -1.0f);
  EXPECT_EQ(zyr::GetVideoHeight(), -1.0f);
  EXPECT_EQ(zyr::GetVideoDuration(), 0.0f);

  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  ASSERT_TRUE(Near(NextFrame(kImage), kRed));
  zyr::DeleteVideo();
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr);
  EXPECT_EQ(zyr::GetVideoWidth(), -1.0f);
  EXPECT_EQ(zyr::GetVideoPlaying(), 0);
  // Playing after the delete does nothing and reports nothing.
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr) << "nothing is loaded any more";
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Videos, BadFilesAreReportedAndLeaveNoVideo) {
  ASSERT_EQ(zyr::LoadVideo(Clip("colours.mkv").c_str()), 1);
  zyr::PlayVideoToImage(kImage);
  // A failed load still removes the video that was playing, so its image and size are gone as
  // well.
  EXPECT_EQ(zyr::LoadVideo("missing.mkv"), 0);
  EXPECT_EQ(TakeReports(), "Failed to load video file - file not found\n");
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr) << "the previous video was deleted";
  EXPECT_EQ(zyr::GetVideoWidth(), -1.0f);

  // This file exists but holds one repeated byte, so it passes the file check and fails at
  // opening, with a different report.
  WriteRead("junk.mkv", std::string(4096, '\x5a'));
  EXPECT_EQ(zyr::LoadVideo("junk.mkv"), 0);
  EXPECT_EQ(TakeReports(), "Failed to create object from URL\n");
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr);
}

// A missing picture is reported but isn't a failure: the load returns 1, the duration is known,
// and the clip plays as sound without making an image.
TEST_F(Videos, AFileWithoutPictureLoadsWithUnknownSizeAndPlaysNoImage) {
  ASSERT_EQ(zyr::LoadVideo(Clip("tone.ogg").c_str()), 1);
  EXPECT_EQ(TakeReports(), "Failed to get video width and height\n");
  EXPECT_EQ(zyr::GetVideoWidth(), -1.0f);
  EXPECT_NEAR(zyr::GetVideoDuration(), 1.0f, 0.05f);
  zyr::PlayVideoToImage(kImage);
  EXPECT_EQ(zyr::GetVideoPlaying(), 1);
  EXPECT_EQ(zyr::imageRegistry.GetItem(kImage), nullptr);
  // Updating with no image to fill must not raise another report.
  zyr::UpdateVideo();
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
