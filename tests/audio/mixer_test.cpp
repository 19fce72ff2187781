// The XAudio2 voices over the offline mixer: sample conversion, interpolation across buffers,
// the buffer queue, stop and flush, volumes and matrices summed before clipping, and the calls
// the mixer refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace {

using namespace winapi;

// Fixture that builds an engine with one stereo mastering voice at 44100 Hz on the offline mixer.
// Playback moves on by the frames a test renders, so the samples can be compared exactly, without
// tolerances or waits.
class Mixer : public testing::Test {
 protected:
  void SetUp() override {
    test::UseOfflineAudio();
    ASSERT_EQ(XAudio2Create(&engine_, 0, XAUDIO2_ANY_PROCESSOR), S_OK);
    ASSERT_EQ(engine_->CreateMasteringVoice(&master_, 2, 44100, 0, nullptr, nullptr, AudioCategory_GameEffects), S_OK);
  }
  void TearDown() override {
    // The order matters: source voices send their output to the mastering voice, so they are
    // destroyed first, then the mastering voice, and the engine is released last.
    for (IXAudio2SourceVoice* voice : voices_) voice->DestroyVoice();
    master_->DestroyVoice();
    engine_->Release();
    test::UseOfflineAudio(false);
  }

  IXAudio2SourceVoice* Voice(int channels, int bits, uint32_t rate, float maxRatio = 2.0f) {
    // The byte rate and block size must agree with the other fields, since a mismatch is refused
    // (see RefusedCalls). Stereo at 16 bits and 44100 Hz gives blocks of 4 bytes and 176400 bytes
    // a second.
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, WORD(channels), DWORD(rate), DWORD(rate * channels * bits / 8),
                              WORD(channels * bits / 8), WORD(bits), 0};
    IXAudio2SourceVoice* voice = nullptr;
    EXPECT_EQ(engine_->CreateSourceVoice(&voice, &format, 0, maxRatio, nullptr, nullptr, nullptr), S_OK);
    voices_.push_back(voice);
    return voice;
  }

  // Queues the vector as one buffer. XAudio2 reads the caller's memory while it plays, so the
  // vector must stay alive and unchanged until the buffer is done.
  static void Submit(IXAudio2SourceVoice* voice, const std::vector<int16_t>& samples) {
    XAUDIO2_BUFFER buffer{};
    // Two bytes for each 16-bit sample, with the channels interleaved: four samples are 8 bytes,
    // which is four mono frames or two stereo ones.
    buffer.AudioBytes = UINT(samples.size() * 2);
    buffer.pAudioData = reinterpret_cast<const BYTE*>(samples.data());
    EXPECT_EQ(voice->SubmitSourceBuffer(&buffer, nullptr), S_OK);
  }

  static UINT Queued(IXAudio2SourceVoice* voice) {
    XAUDIO2_VOICE_STATE state;
    // The flag skips the played-sample counter, so only the queue length may be read from the
    // state.
    voice->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    return state.BuffersQueued;
  }

  // The left channel of frames of the mix.
  static std::vector<float> Left(uint32_t frames) {
    // The mix is interleaved stereo, so the even entries are the left channel. Rendering also
    // consumes the queued sound, which is why some tests call this only to move playback on.
    std::vector<float> out(size_t(frames) * 2), left;
    test::RenderAudio(out.data(), frames);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
  }

  IXAudio2* engine_ = nullptr;
  IXAudio2MasteringVoice* master_ = nullptr;
  std::vector<IXAudio2SourceVoice*> voices_;
};

// 8-bit PCM is unsigned around 128, so 64 becomes (64 - 128) / 128 = -0.5. 16-bit samples are
// divided by 32768, so -32768 reaches -1 but 32767 stays just below 1. The fifth 8-bit frame is
// silence after the four bytes.
TEST_F(Mixer, SamplesConvertExactly) {
  const BYTE bytes[] = {0, 128, 255, 64};
  IXAudio2SourceVoice* eight = Voice(1, 8, 44100);
  XAUDIO2_BUFFER buffer{};
  buffer.AudioBytes = 4;
  buffer.pAudioData = bytes;
  eight->SubmitSourceBuffer(&buffer, nullptr);
  eight->Start(0, 0);
  EXPECT_EQ(Left(5), (std::vector<float>{-1.0f, 0.0f, 127.0f / 128.0f, -0.5f, 0.0f}));
  eight->Stop(0, 0);

  const std::vector<int16_t> samples = {-32768, 16384, 32767};
  IXAudio2SourceVoice* sixteen = Voice(1, 16, 44100);
  Submit(sixteen, samples);
  sixteen->Start(0, 0);
  EXPECT_EQ(Left(3), (std::vector<float>{-1.0f, 0.5f, 32767.0f / 32768.0f}));
}

TEST_F(Mixer, InterpolatesIntoTheNextBufferOrHoldsTheLastFrame) {
  const std::vector<int16_t> first = {0, 8192}, second = {16384};
  IXAudio2SourceVoice* voice = Voice(1, 16, 22050);  // half the output rate: a step of half a frame
  Submit(voice, first);
  Submit(voice, second);
  voice->Start(0, 0);
  // Frames fall at positions 0, 0.5, 1 and so on. Position 1.5 lies between 8192 in the first
  // buffer and 16384 in the second, giving 0.375. Position 2.5 has no following frame, so 0.5 is
  // held once before silence.
  EXPECT_EQ(Left(7), (std::vector<float>{0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.0f}));
  EXPECT_EQ(Queued(voice), 0u);
}

TEST_F(Mixer, BuffersCountUntilPlayedAndMayBeQueuedTwice) {
  const std::vector<int16_t> samples(10, 1000);
  IXAudio2SourceVoice* voice = Voice(1, 16, 44100);
  Submit(voice, samples);
  Submit(voice, samples);
  EXPECT_EQ(Queued(voice), 2u);
  voice->Start(0, 0);
  // Nine of the ten frames leave the first buffer unfinished, so it still counts. The tenth frame
  // finishes it.
  Left(9);
  EXPECT_EQ(Queued(voice), 2u);
  Left(1);
  EXPECT_EQ(Queued(voice), 1u);
  Left(10);
  EXPECT_EQ(Queued(voice), 0u);
  // The queue is empty at this point, so all 64 submissions succeed, which Submit checks, and fill
  // it to its limit.
  for (int i = 0; i < 64; ++i) Submit(voice, samples);
  XAUDIO2_BUFFER buffer{};
  EXPECT_EQ(voice->SubmitSourceBuffer(&buffer, nullptr), XAUDIO2_E_INVALID_CALL) << "64 at most";
}

TEST_F(Mixer, StopKeepsThePlaceAndFlushKeepsOnlyWhatPlays) {
  const std::vector<int16_t> ramp = {1024, 2048, 3072, 4096};
  IXAudio2SourceVoice* voice = Voice(1, 16, 44100);
  Submit(voice, ramp);
  Submit(voice, ramp);
  voice->Start(0, 0);
  EXPECT_EQ(Left(2), (std::vector<float>{1024 / 32768.0f, 2048 / 32768.0f}));
  voice->Stop(0, 0);
  EXPECT_EQ(Left(2), (std::vector<float>{0.0f, 0.0f}));
  voice->FlushSourceBuffers();  // stopped: queue and place go
  EXPECT_EQ(Queued(voice), 0u);
  Submit(voice, ramp);
  Submit(voice, ramp);
  voice->Start(0, 0);
  EXPECT_EQ(Left(1)[0], 1024 / 32768.0f) << "from the start again";
  voice->FlushSourceBuffers();  // running: the playing buffer stays
  EXPECT_EQ(Queued(voice), 1u);
  // Only the rest of the first ramp is heard. Had the second buffer survived the flush, the fourth
  // frame would be 1024 / 32768 instead of silence.
  EXPECT_EQ(Left(4), (std::vector<float>{2048 / 32768.0f, 3072 / 32768.0f, 4096 / 32768.0f, 0.0f}));
}

TEST_F(Mixer, VoicesSumThroughTheirMatricesBeforeClipping) {
  const std::vector<int16_t> high(4, 24576), low(4, -24576);  // 0.75, -0.75
  IXAudio2SourceVoice* a = Voice(1, 16, 44100);
  IXAudio2SourceVoice* b = Voice(1, 16, 44100);
  IXAudio2SourceVoice* c = Voice(2, 16, 44100);
  Submit(a, high);
  Submit(b, high);
  Submit(c, low);
  // Entries are grouped by destination channel, with the source channel varying fastest, so index
  // 1 carries source right into destination left.
  const float onlyLeftOfRight[] = {0.0f, 1.0f, 0.0f, 0.0f};  // left from right only; nothing to the right
  EXPECT_EQ(c->SetOutputMatrix(master_, 2, 2, onlyLeftOfRight, 0), S_OK);
  EXPECT_EQ(b->SetVolume(0.5f, 0), S_OK);
  for (IXAudio2SourceVoice* voice : {a, b, c}) voice->Start(0, 0);
  std::vector<float> out(2);
  test::RenderAudio(out.data(), 1);
  // The left sum passes 1 on the way, at 1.125. Clipping after each voice would give 1 - 0.75 =
  // 0.25, so 0.375 shows that clipping comes after the whole sum.
  EXPECT_EQ(out[0], 0.375f) << "0.75 + 0.375 - 0.75";
  EXPECT_EQ(out[1], 1.0f) << "0.75 + 0.375, clipped";
}

TEST_F(Mixer, RatioIsClampedToTheVoicesRange) {
  const std::vector<int16_t> ramp = {0, 1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192};
  IXAudio2SourceVoice* voice = Voice(1, 16, 44100, 2.0f);
  Submit(voice, ramp);
  voice->SetFrequencyRatio(4.0f, 0);
  voice->Start(0, 0);
  // The ratio of 4 is held to the maximum of 2 given at creation, so every second sample is heard.
  // Without the limit the frames would be 0, 4096 and 8192, and the ramp is long enough to show
  // that.
  EXPECT_EQ(Left(3), (std::vector<float>{0.0f, 2048 / 32768.0f, 4096 / 32768.0f}));
}

TEST_F(Mixer, RefusedCalls) {
  // Each format has one reason to be refused: three channels, 24 bits, a tag other than PCM, a
  // block size of 2 where stereo 16-bit needs 4, and a rate of zero.
  const WAVEFORMATEX formats[] = {
      {WAVE_FORMAT_PCM, 3, 44100, 44100 * 6, 6, 16, 0},
      {WAVE_FORMAT_PCM, 2, 44100, 44100 * 6, 6, 24, 0},
      {3, 1, 44100, 44100 * 4, 4, 32, 0},
      {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 2, 16, 0},
      {WAVE_FORMAT_PCM, 1, 0, 0, 2, 16, 0},
  };
  IXAudio2SourceVoice* voice = nullptr;
  for (const WAVEFORMATEX& format : formats) {
    EXPECT_EQ(engine_->CreateSourceVoice(&voice, &format, 0, 2.0f, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(voice, nullptr);
  }
  const WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  // The address 8 only has to be non-null. The call must be refused, so nothing may be called
  // through it.
  EXPECT_EQ(engine_->CreateSourceVoice(&voice, &mono, 0, 2.0f, reinterpret_cast<IXAudio2VoiceCallback*>(8), nullptr,
                                       nullptr),
            XAUDIO2_E_INVALID_CALL);
  IXAudio2MasteringVoice* second = nullptr;
  // SetUp has already made the engine's mastering voice, and a second one is refused.
  EXPECT_EQ(engine_->CreateMasteringVoice(&second, 2, 44100, 0, nullptr, nullptr, AudioCategory_GameEffects),
            XAUDIO2_E_INVALID_CALL);
  IXAudio2SourceVoice* ok = Voice(1, 16, 44100);
  const float matrix[4] = {};
  EXPECT_EQ(ok->SetOutputMatrix(master_, 2, 2, matrix, 0), E_INVALIDARG) << "a mono voice has one source channel";
  EXPECT_EQ(ok->SetVolume(-1.0f, 0), E_INVALIDARG);
}

// A plain TEST, because the fixture would already have made the mastering voice whose absence is
// tested here.
TEST(MixerEngine, SourceVoicesNeedTheMasteringVoice) {
  test::UseOfflineAudio();
  IXAudio2* engine = nullptr;
  XAudio2Create(&engine, 0, XAUDIO2_ANY_PROCESSOR);
  const WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  IXAudio2SourceVoice* voice = nullptr;
  EXPECT_EQ(engine->CreateSourceVoice(&voice, &mono, 0, 2.0f, nullptr, nullptr, nullptr), XAUDIO2_E_INVALID_CALL);
  IXAudio2MasteringVoice* master = nullptr;
  EXPECT_EQ(engine->CreateMasteringVoice(&master, 1, 44100, 0, nullptr, nullptr, AudioCategory_GameEffects),
            E_INVALIDARG);
  // Release returns the references left, so 0 shows that the refused calls kept none on the
  // engine.
  EXPECT_EQ(engine->Release(), 0u);
  test::UseOfflineAudio(false);
}

}  // namespace
