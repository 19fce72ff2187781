// Music files through the media graph on the offline mixer: the playlist's order through
// completions, volumes, seeking and the reports of the commands. The main window's procedure
// takes the graph's notices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <winapi/winapi.h>

#include "audio/cmusicmgr.h"
#include "frame/enginestartup.h"
#include "sound_fixture.h"
#include "support/wait_until.h"

namespace zyr {
winapi::LRESULT WndProc(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);
}

namespace {

using zyr::musicMgr;

// Fixture for the file-based music manager. The window and the encoded clips are shared by the
// whole suite, while each test attaches the window to the engine and detaches it again. Playback
// moves on only if the test both renders the mix and handles window messages, which the helpers
// below do.
class MusicFiles : public zyrtest::Sounds {
 protected:
  static void SetUpTestSuite() {
    // SDL reads this variable when its video part starts, so it is set before the window is
    // created. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const winapi::WNDCLASSEXW windowClass{.cbSize = sizeof(winapi::WNDCLASSEXW),
                                          .lpfnWndProc = zyr::WndProc,
                                          .lpszClassName = L"MUSICTEST"};
    winapi::RegisterClassExW(&windowClass);
    window_ = winapi::CreateWindowExW(0, L"MUSICTEST", L"", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    clips_ = new zyrtest::TempFolder;
    for (const char* clip : {"a", "b", "c"})
      zyrtest::Shell(clips_->Path(), std::string("ffmpeg -v quiet -f lavfi -i sine=frequency=440:duration=0.3 -ac 2 ") +
                                         clip + ".ogg");
    zyrtest::Shell(clips_->Path(), "ffmpeg -v quiet -f lavfi -i sine=duration=3 -ac 2 long.ogg");
    // A clip with a picture stream and no sound, used to make rendering the graph fail after the
    // file itself has opened.
    zyrtest::Shell(clips_->Path(), "ffmpeg -v quiet -f lavfi -i testsrc=duration=0.2:size=32x32 -c:v mpeg4 v.avi");
  }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }
  static std::string Clip(const char* name) { return "raw:" + (clips_->Path() / name).string(); }

  void SetUp() override {
    Sounds::SetUp();
    ASSERT_NE(window_, nullptr);
    zyr::PlatformSetWindowHandle(window_);
    // Drops whatever set-up reported, so that each test compares only its own reports.
    TakeReports();
  }

  void TearDown() override {
    // The manager is global and outlives the test. Playback stops before the files are cleared and
    // the window is detached, and the system volume returns to 100 because one test lowers it to
    // 50.
    musicMgr.Stop();
    musicMgr.ClearAll();
    zyr::SetMusicSystemVolume(100);
    zyr::PlatformClearWindowHandle();
    Sounds::TearDown();
  }

  // Runs the main loop's message handling until `done`.
  static void HandleMessagesUntil(const std::function<bool()>& done) {
    // The queue is drained before each check of the condition, because a completion takes effect
    // only when its message is dispatched to the window procedure.
    zyrtest::WaitUntil([&] {
      winapi::MSG message;
      while (winapi::PeekMessageW(&message, nullptr, 0, 0, winapi::PM_REMOVE)) winapi::DispatchMessageW(&message);
      return done();
    });
  }

  // The file playing once it is no longer `from`.
  static uint32_t NextAfter(uint32_t from) {
    // This needs the playing id to change. A single looping file keeps its id, so tests of that
    // case wait on the position instead.
    HandleMessagesUntil([from] { return zyr::GetMusicPlaying() != from; });
    return zyr::GetMusicPlaying();
  }

  static uint32_t Complete() {
    // The id is read before the completion is raised, so that there is an old value to compare
    // with.
    const uint32_t from = zyr::GetMusicPlaying();
    winapi::test::CompleteMediaGraphs();
    return NextAfter(from);
  }

  // Mean of the absolute samples over both channels, since a tone's positive and negative halves
  // would cancel in a plain mean. The mix must not be empty, as the sum is divided by its size.
  static double MeanLevel(const std::vector<float>& mix) {
    double sum = 0;
    for (const float sample : mix) sum += std::fabs(sample);
    return sum / double(mix.size());
  }

  // The mean loudness of frames of the mix once the graph's feeding thread has queued its sound:
  // the mix is rendered in slices of 64 frames until one is heard (else 0), and a position query,
  // which waits for the feeder to finish queueing its blocks, comes before the measured frames.
  static double Loudness(uint32_t frames) {
    // The probing slices use up sound themselves, so the measured frames start a little after the
    // first audible one.
    if (!zyrtest::WaitUntil([] { return MeanLevel(Render(64)) != 0; })) return 0;
    zyr::GetMusicPosition();
    return MeanLevel(Render(frames));
  }

  static inline winapi::HWND window_ = nullptr;
  static inline zyrtest::TempFolder* clips_ = nullptr;
};

TEST_F(MusicFiles, ARangePlaysInOrderSkippingEmptySlotsAndLoops) {
  for (uint32_t id : {1u, 2u, 3u, 5u}) zyr::LoadMusic(id, Clip("a.ogg").c_str());
  // The arguments are the first file, the loop flag and the range. From 3 the list skips the empty
  // slot 4 to 5, wraps to 1, then goes through 2 and 3 to 5 again.
  zyr::PlayMusic(3, 1, 1, 5);
  EXPECT_EQ(zyr::GetMusicPlaying(), 3u);
  std::vector<uint32_t> order;
  for (int i = 0; i < 5; ++i) order.push_back(Complete());
  EXPECT_EQ(order, (std::vector<uint32_t>{5, 1, 2, 3, 5}));

  zyr::PlayMusic(3, 0, 1, 5);
  EXPECT_EQ(Complete(), 5u);
  EXPECT_EQ(Complete(), 0u) << "without looping the range ends after its last file";
}

TEST_F(MusicFiles, OneFileLoopingRewindsAndOnceEnds) {
  zyr::LoadMusic(2, Clip("b.ogg").c_str());
  zyr::PlayMusic(2, 1);
  EXPECT_GT(Loudness(4410), 0.02);
  // Complete is not used here because the id stays 2 and waiting for it to change would not
  // succeed.
  winapi::test::CompleteMediaGraphs();
  // The completion counts the whole file as played; its handling rewinds the file.
  HandleMessagesUntil([] { return zyr::GetMusicPosition() < 0.2f; });
  EXPECT_EQ(zyr::GetMusicPlaying(), 2u) << "the looping file plays on from its start";
  EXPECT_LT(zyr::GetMusicPosition(), 0.2f);
  // Sound after the rewind shows that the file is really being fed again, not merely marked as
  // playing.
  EXPECT_GT(Loudness(4410), 0.02);
  zyr::PlayMusic(2);
  EXPECT_EQ(Complete(), 0u);
}

TEST_F(MusicFiles, AFilePlaysOutAndCompletesByItself) {
  zyr::LoadMusic(1, Clip("a.ogg").c_str());
  zyr::LoadMusic(2, Clip("b.ogg").c_str());
  zyr::PlayMusic(1, 0, 1, 2);
  EXPECT_NEAR(zyr::GetMusicDuration(1), 0.3f, 0.01f);
  EXPECT_GT(Loudness(4410), 0.02);
  // The mix plays on while the main loop handles the graph's notices.
  HandleMessagesUntil([] {
    Render(2048);
    return zyr::GetMusicPlaying() != 1;
  });
  EXPECT_EQ(zyr::GetMusicPlaying(), 2u);
}

TEST_F(MusicFiles, VolumeMapsToHundredthsOfADecibel) {
  const struct {
    int manager, file;
    int32_t volume;
  } cases[] = {{100, 100, 0}, {50, 50, -1204}, {100, 50, -602}, {0, 100, -10000}, {100, 0, -10000}, {10, 10, -4000}};
  for (const auto& c : cases) EXPECT_EQ(zyr::MusicGraphVolume(c.manager, c.file), c.volume) << c.manager << " " << c.file;

  zyr::LoadMusic(1, Clip("c.ogg").c_str());
  zyr::PlayMusic(1, 1);
  const double full = Loudness(2048);
  zyr::SetMusicSystemVolume(50);
  zyr::SetMusicFileVolume(1, 50);
  Loudness(8192);  // what was queued before the change
  // Half times half leaves a quarter of the amplitude. Dividing by the level measured at full
  // volume removes the clip's own loudness from the check.
  EXPECT_NEAR(Loudness(1024) / full, 0.25, 0.02);
}

TEST_F(MusicFiles, SeekingMovesThePlayingFile) {
  zyr::LoadMusic(1, Clip("long.ogg").c_str());
  // Nothing is playing yet, so this seek only produces the second report expected at the end.
  zyr::SeekMusic(1, 0);
  zyr::PlayMusic(1);
  zyr::SeekMusic(2, 0);
  EXPECT_NEAR(zyr::GetMusicPosition(), 2.0f, 0.05f);
  // Mode 1 moves relative to the current position, so -1 from 2 s gives 1 s. Mode 0 counts from
  // the start of the file.
  zyr::SeekMusic(-1, 1);
  EXPECT_NEAR(zyr::GetMusicPosition(), 1.0f, 0.05f);
  EXPECT_EQ(TakeReports(), "LoadMusic has been deprecated, use LoadMusicOGG instead\nCannot seek as no music is playing\n");
}

TEST_F(MusicFiles, SlotsAndTheirReports) {
  EXPECT_EQ(zyr::LoadMusic(Clip("a.ogg").c_str()), 1u);
  EXPECT_EQ(zyr::LoadMusic("missing.ogg"), 2u);
  EXPECT_EQ(TakeReports(),
            "LoadMusic has been deprecated, use LoadMusicOGG instead\n"
            "LoadMusic has been deprecated, use LoadMusicOGG instead\n"
            "Failed to load music file \"missing.ogg\" - file not found\n");
  EXPECT_EQ(zyr::GetMusicExists(2), 1) << "the slot keeps a file that was not found";
  // Together with slots 1 and 2 this takes all 49 ids, which the "No free ID found" case below
  // needs.
  for (uint32_t id = 3; id <= 49; ++id) musicMgr.AddFileWithID(id, Clip("a.ogg").c_str());
  WriteRead("text.ogg", "not a media file");
  WriteRead("b.txt", "x");
  // An id in use is refused, so slots 48 and 47 are emptied before they receive the text file and
  // the video-only clip.
  musicMgr.RemoveFile(48);
  musicMgr.AddFileWithID(48, "text.ogg");
  musicMgr.RemoveFile(47);
  musicMgr.AddFileWithID(47, Clip("v.avi").c_str());
  TakeReports();

  // The order matters: none of the failed plays may start a file, or the later seek would not
  // report that nothing is playing. Slot 2 names a missing file and slot 48 an unreadable one, and
  // both fail at the source filter. Slot 47 opens and fails only when the graph is rendered.
  const struct {
    void (*call)();
    const char* report;
  } cases[] = {
      {[] { musicMgr.AddFile("a.ogg"); }, "Could not add msuic file a.ogg - No free ID found"},
      {[] { musicMgr.AddFileWithID(50, "a.ogg"); }, "Could not add music file a.ogg - ID must be between 1 and 49"},
      {[] { musicMgr.AddFileWithID(1, "a.ogg"); }, "Could not add music file a.ogg - ID 1 already taken"},
      {[] { zyr::DeleteMusic(0); }, "Could not remove music file 0 - ID must be between 1 and 49"},
      {[] { zyr::PlayMusic(50); }, "Could not play music file 50 - ID must be between 1 and 49"},
      {[] { zyr::PlayMusic(2); }, "Failed to load music source filter"},
      {[] { zyr::PlayMusic(48); }, "Failed to load music source filter"},
      {[] { zyr::PlayMusic(47); }, "Failed to render music graph: 80040218"},
      {[] { zyr::SeekMusic(1, 0); }, "Cannot seek as no music is playing"},
      {[] { EXPECT_EQ(zyr::GetMusicDuration(0), 0.0f); }, "Could not get music file duration 0 - ID does not exist"},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(TakeReports(), std::string(c.report) + "\n");
  }
  // Id 5 is now within the range but empty, which gives a different report from an id outside it.
  zyr::DeleteMusic(5);
  zyr::PlayMusic(5);
  zyr::PlayMusic(1);
  // File 1 is playing, so the length of another file is refused with 0 and a report.
  EXPECT_EQ(zyr::GetMusicDuration(3), 0.0f);
  EXPECT_EQ(TakeReports(),
            "Could not play music file 5 - ID does not exist\n"
            "Cannot get music file duration whilst another file is playing\n");
  zyr::DeleteMusic(1);
  EXPECT_EQ(zyr::GetMusicPlaying(), 0u) << "deleting the file playing stops it";
}

// A graph that cannot list its filters is reported, and the file is still rendered and played.
TEST_F(MusicFiles, AGraphThatCannotListItsFiltersIsReported) {
  zyr::LoadMusic(1, Clip("a.ogg").c_str());
  TakeReports();
  // The forced failure covers just this one play and is lifted before the checks, so it cannot
  // leak into later tests.
  winapi::test::FailFilterEnumeration();
  zyr::PlayMusic(1);
  winapi::test::FailFilterEnumeration(false);
  EXPECT_EQ(TakeReports(), "Failed to enum graph filters\n");
  EXPECT_EQ(zyr::GetMusicPlaying(), 1u);
}

TEST_F(MusicFiles, NothingPlaysWithoutAWindow) {
  zyr::PlatformClearWindowHandle();
  zyr::LoadMusic(1, Clip("a.ogg").c_str());
  TakeReports();
  // Playing and asking for the length both need a window, so the same report is expected twice.
  // Loading does not, and its own report was dropped above.
  zyr::PlayMusic(1);
  EXPECT_EQ(zyr::GetMusicDuration(1), 0.0f);
  EXPECT_EQ(TakeReports(),
            "Music commands are not supported without a window, try the OGG music commands instead\n"
            "Music commands are not supported without a window, try the OGG music commands instead\n");
  EXPECT_EQ(zyr::GetMusicPlaying(), 0u);
}

TEST_F(MusicFiles, PausingAllMediaPausesTheFileAndStopsTheSounds) {
  zyr::LoadMusic(1, Clip("a.ogg").c_str());
  zyr::PlayMusic(1, 1);
  ASSERT_GT(Loudness(1024), 0.02) << "the file's sound is queued before the pause";
  MakeSound(1, 1, 44100, std::vector<int16_t>(100, 1000));
  // Nothing is rendered between this and the pause, so the sound cannot have run out by itself.
  // That it no longer plays is the work of the pause.
  const uint32_t instance = zyr::PlaySound(1, 100, 1);
  zyr::PauseAllMedia();
  EXPECT_EQ(zyr::GetSoundInstancePlaying(instance), 0);
  // A paused file still counts as playing, unlike the sound, which is stopped for good.
  EXPECT_EQ(zyr::GetMusicPlaying(), 1u);
  EXPECT_EQ(MeanLevel(Render(1024)), 0.0);
  zyr::ResumeAllMedia();
  EXPECT_GT(Loudness(1024), 0.02);
}

}  // namespace
