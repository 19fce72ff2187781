// CPU time of the software mixer per second of output (44,100 stereo frames), for 32 and 64
// playing voices of 16-bit stereo at 44.1 kHz, with every voice at ratio 1 or at its own
// changed rate. Offline: the mix runs on this thread, no device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace {

using namespace winapi;

// One second of output at 44.1 kHz, and also the length in frames of the buffer that the voices
// play.
constexpr uint32_t kFrames = 44100;

// Each iteration renders one second from voices that were topped up off the clock, so the time
// covers the mixing and not the queueing.
void BM_MixOneSecond(benchmark::State& state) {
  const int voiceCount = int(state.range(0));
  const bool rateChanges = state.range(1) != 0;
  test::UseOfflineAudio();
  IXAudio2* engine = nullptr;
  IXAudio2MasteringVoice* master = nullptr;
  XAudio2Create(&engine, 0, XAUDIO2_ANY_PROCESSOR);
  engine->CreateMasteringVoice(&master, 2, 44100, 0, nullptr, nullptr, AudioCategory_GameEffects);

  std::vector<int16_t> samples(size_t(kFrames) * 2);
  // Index i runs over both channels interleaved, and the peak is 8000 of 32767.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(8000 * std::sin(double(i) * 0.01));
  XAUDIO2_BUFFER buffer{};
  buffer.AudioBytes = UINT(samples.size() * 2);
  // XAudio2 reads submitted samples in place, so this vector has to outlive the voices that play
  // it.
  buffer.pAudioData = reinterpret_cast<const BYTE*>(samples.data());
  const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
  std::vector<IXAudio2SourceVoice*> voices(static_cast<size_t>(voiceCount));
  for (int v = 0; v < voiceCount; ++v) {
    engine->CreateSourceVoice(&voices[size_t(v)], &format, 0, 4.0f, nullptr, nullptr, nullptr);
    // Even 64 voices peaking together stay within range: 64 * 8000 * 0.02 = 10240.
    voices[size_t(v)]->SetVolume(0.02f, 0);
    // With 32 voices the ratios run from 0.5 to 1.46875 in steps of 1/32.
    if (rateChanges) voices[size_t(v)]->SetFrequencyRatio(0.5f + float(v) / float(voiceCount), 0);
    voices[size_t(v)]->Start(0, 0);
  }

  std::vector<float> out(size_t(kFrames) * 2);
  for (auto _ : state) {
    state.PauseTiming();
    for (IXAudio2SourceVoice* voice : voices) {
      XAUDIO2_VOICE_STATE voiceState;
      voice->GetState(&voiceState, XAUDIO2_VOICE_NOSAMPLESPLAYED);
      // A ratio below 1.5 uses under one and a half buffers per render, so three queued ones
      // cannot run dry.
      for (UINT queued = voiceState.BuffersQueued; queued < 3; ++queued) voice->SubmitSourceBuffer(&buffer, nullptr);
    }
    state.ResumeTiming();
    test::RenderAudio(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(rateChanges ? "rates changed" : "ratio 1");

  // XAudio2 cannot destroy a mastering voice while source voices still send to it, so those go
  // first.
  for (IXAudio2SourceVoice* voice : voices) voice->DestroyVoice();
  master->DestroyVoice();
  engine->Release();
  test::UseOfflineAudio(false);
}

BENCHMARK(BM_MixOneSecond)->ArgsProduct({{32, 64}, {0, 1}})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
