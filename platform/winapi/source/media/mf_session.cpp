// The media session: a decoding thread that hands each video frame to the sample grabber when
// the presentation clock reaches its time, and queues audio a little ahead of the clock on an
// internal mixer voice. The clock runs on the steady clock from the start position, so video
// keeps time whether or not an audio device plays.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "media/mf_objects.h"
#include "audio/xaudio2_mixer.h"

namespace winapi {
namespace {

using Clock = std::chrono::steady_clock;
using Units = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

// Counted in 100 ns units like the other times here, so 2,000,000 is 0.2 s.
constexpr LONGLONG kAudioLead = 2'000'000;  // audio is queued this far ahead of the clock
constexpr uint32_t kAudioRing = 16;         // blocks owned by the session; a full voice drops audio
constexpr HRESULT MF_E_UNSUPPORTED_SERVICE = HRESULT(0xC00D36BA);

struct SessionEvent {
  MediaEventType type;
  HRESULT status;
};

// State shared by the session, its clock, its volume service and its decoding thread.
struct Playback {
  // Drops the callback reference taken in SetTopology. It runs when the last owner lets go, which
  // may be a clock or volume object that outlived the session.
  ~Playback() {
    if (callback) callback->Release();
  }

  // The presentation time; called with the mutex held.
  LONGLONG Time() const {
    // While running, the time is origin plus the time elapsed since `since`; otherwise it stands
    // at origin. With origin 50,000,000 and a start 1.5 s ago it gives 65,000,000.
    return running ? origin + std::chrono::duration_cast<Units>(Clock::now() - since).count() : origin;
  }

  // The callers hold the playback mutex and take the mixer lock inside it. Keep that order: taking
  // the mutex while holding the mixer lock could deadlock.
  void SetVoiceRunning(bool on) {
    std::lock_guard mix(mixer::Lock());
    voice.running = on;
  }

  // nextBlock is left alone, since with an empty queue the ring can be refilled from whichever
  // slot comes next.
  void FlushVoice() {
    std::lock_guard mix(mixer::Lock());
    voice.queued = 0;
    voice.cursor = 0;
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool quit = false;

  MediaFileDecoder decoder;  // the thread's alone once it runs
  IMFSampleGrabberSinkCallback* callback = nullptr;
  bool hasAudio = false;
  LONGLONG duration = 0;

  bool running = false;
  LONGLONG origin = 0;  // the presentation time at `since`
  Clock::time_point since;
  bool seek = false;
  LONGLONG seekTo = 0;
  bool stopped = false;  // the next start without a position begins at 0
  // Set by the thread at the end of the file. It keeps the thread from asking the decoder for
  // more, until Start clears it and requests a seek.
  bool ended = false;
  std::deque<SessionEvent> events;

  mixer::Voice voice;
  // The mixer is given pointers into these blocks, so a block must not be changed while it is
  // queued.
  std::vector<int16_t> ring[kAudioRing];
  uint32_t nextBlock = 0;
};

// The decoding thread: one decoded item waits for its time, then is delivered.
void Decode(Playback& play) {
  using Got = MediaFileDecoder::Got;
  std::unique_lock lock(play.mutex);
  bool pending = false;
  Got got = Got::kEnd;
  LONGLONG due = 0;
  LONGLONG target = 0;         // video frames before it are skipped after a seek
  LONGLONG audioPosition = 0;  // where the next audio block plays
  bool videoReached = true;    // audio before the first frame at the target is skipped
  while (!play.quit) {
    if (!play.running) {
      play.wake.wait(lock);
      continue;
    }
    if (play.seek) {
      // Cleared before the mutex is released, so that a Start arriving during the decoder's seek
      // sets it again and the next turn handles the newer position.
      play.seek = false;
      pending = false;
      target = audioPosition = play.seekTo;
      // Without a video stream there is no frame to wait for, so audio counts from the first
      // block.
      videoReached = !play.callback;
      lock.unlock();
      play.decoder.Seek(target);
      lock.lock();
      // Done after the decoder has moved, to discard the blocks queued from the old position
      // before new ones are added.
      play.FlushVoice();
      continue;
    }
    if (!pending) {
      if (play.ended) {
        play.wake.wait(lock);
        continue;
      }
      lock.unlock();
      got = play.decoder.Next();
      lock.lock();
      // A seek requested while decoding makes this item stale. It is dropped, and the top of the
      // loop performs the seek.
      if (play.seek || play.quit) continue;
      if (got == Got::kVideo) {
        // The decoder may land before the target. After a seek to 30,000,000, a frame at
        // 29,600,000 is decoded but not shown.
        if (play.decoder.FrameTime() < target) continue;
        videoReached = true;
        due = play.decoder.FrameTime();
      } else if (got == Got::kAudio) {
        if (!videoReached) continue;
        // A block that plays at 30,000,000 is due at 28,000,000. The first block from position 0
        // is due at -2,000,000, so it is queued at once.
        due = audioPosition - kAudioLead;
        // Audio is timed by counting samples from the seek target. Half the int16 count is the
        // number of stereo frames, so a block of kOutputRate / 10 frames advances the position by
        // 1,000,000, or 0.1 s.
        audioPosition += LONGLONG(play.decoder.Audio().size() / 2) * 10'000'000 / mixer::kOutputRate;
      } else {
        // The end waits for the clock to reach the duration, even when the decoder runs out
        // earlier. The target takes over if the duration is below it.
        due = std::max(play.duration, target);
      }
      pending = true;
    }
    const LONGLONG now = play.Time();
    if (now < due) {
      // Start, Pause, Stop and Shutdown cut this wait short. The item stays pending, so a pause
      // does not lose it.
      play.wake.wait_for(lock, Units(due - now));
      continue;
    }
    pending = false;
    if (got == Got::kVideo) {
      const std::vector<BYTE>& frame = play.decoder.Frame();
      // Released so that the callback, or another thread meanwhile, can call methods that lock the
      // mutex, such as GetTime or Pause. The frame stays valid because this thread alone moves the
      // decoder.
      lock.unlock();
      play.callback->OnProcessSample(MFMediaType_Video, 0, due, 0, frame.data(), DWORD(frame.size()));
      lock.lock();
    } else if (got == Got::kAudio) {
      std::vector<int16_t>& block = play.ring[play.nextBlock];
      std::lock_guard mix(mixer::Lock());
      // At most 15 of the 16 blocks are queued, so the slot overwritten here is not one still
      // waiting to play. A dropped block leaves nextBlock unchanged.
      if (play.voice.queued < kAudioRing - 1) {
        block = play.decoder.Audio();
        play.nextBlock = (play.nextBlock + 1) % kAudioRing;
        mixer::QueueBuffer(play.voice, reinterpret_cast<const BYTE*>(block.data()), uint32_t(block.size() / 2));
      }
    } else {
      // Must come before running is cleared, because Time() returns the old origin once the clock
      // is stopped.
      play.origin = play.Time();
      play.running = false;
      play.ended = true;
      play.SetVoiceRunning(false);
      play.events.push_back({MEEndOfPresentation, S_OK});
    }
  }
}

class MediaEvent final : public MFAttributeStore<IMFMediaEvent> {
 public:
  explicit MediaEvent(SessionEvent event) : event_(event) {}
  HRESULT GetType(MediaEventType* type) override {
    if (!type) return E_POINTER;
    *type = event_.type;
    return S_OK;
  }
  HRESULT GetStatus(HRESULT* status) override {
    if (!status) return E_POINTER;
    *status = event_.status;
    return S_OK;
  }

 private:
  const SessionEvent event_;
};

// Shares ownership of the playback state, so a clock stays usable after the session object is
// gone.
class PresentationClock final : public MFCounted<IMFPresentationClock> {
 public:
  explicit PresentationClock(std::shared_ptr<Playback> play) : play_(std::move(play)) {}
  HRESULT GetTime(MFTIME* time) override {
    if (!time) return E_POINTER;
    std::lock_guard lock(play_->mutex);
    *time = play_->Time();
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) const override { return IsEqualGUID(iid, IID_IMFPresentationClock); }

 private:
  const std::shared_ptr<Playback> play_;
};

class StreamVolume final : public MFCounted<IMFAudioStreamVolume> {
 public:
  explicit StreamVolume(std::shared_ptr<Playback> play) : play_(std::move(play)) {}
  HRESULT GetChannelCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = mixer::kOutputChannels;
    return S_OK;
  }
  HRESULT SetChannelVolume(UINT index, float level) override {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (index >= mixer::kOutputChannels || !(level >= 0.0f && level <= 1.0f)) return E_INVALIDARG;
    std::lock_guard mix(mixer::Lock());
    // Changes the diagonal entry for this channel and leaves the rest of the matrix as it was. The
    // voice belongs to the mixer's lock, not to the playback mutex.
    play_->voice.matrix[index][index] = level;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) const override { return IsEqualGUID(iid, IID_IMFAudioStreamVolume); }

 private:
  const std::shared_ptr<Playback> play_;
};

// SetTopology comes first and succeeds once; Start, Pause and Stop are refused before it and after
// Shutdown. These calls just change the shared state and wake the thread, which does the decoding
// and seeking.
class MediaSession final : public MFCounted<IMFMediaSession> {
 public:
  MediaSession() : play_(std::make_shared<Playback>()) {}

  HRESULT GetEvent(DWORD flags, IMFMediaEvent** event) override {
    if (!event) return E_POINTER;
    *event = nullptr;
    // Events can only be polled: a call that would block for one is refused.
    if (!(flags & MF_EVENT_FLAG_NO_WAIT)) return E_INVALIDARG;
    std::lock_guard lock(play_->mutex);
    if (shutDown_) return MF_E_SHUTDOWN;
    if (play_->events.empty()) return MF_E_NO_EVENTS_AVAILABLE;
    *event = new MediaEvent(play_->events.front());
    play_->events.pop_front();
    return S_OK;
  }

  HRESULT SetTopology(DWORD, IMFTopology* topology) override;

  HRESULT Start(const GUID*, const PROPVARIANT* position) override {
    std::lock_guard lock(play_->mutex);
    if (!Playable()) return MF_E_INVALIDREQUEST;
    Playback& play = *play_;
    const bool seek = position && position->vt == VT_I8;
    if (seek || play.stopped || play.ended) {
      play.seek = true;
      // With a duration of 600,000,000, a position of 700,000,000 becomes 600,000,000 and -5
      // becomes 0. The inner max keeps the upper bound from falling below the lower one, which
      // std::clamp does not allow.
      play.seekTo = seek ? std::clamp(position->hVal, LONGLONG(0), std::max(play.duration, LONGLONG(0))) : 0;
      // The clock shows the new position at once; the thread moves the decoder afterwards.
      play.origin = play.seekTo;
      play.stopped = play.ended = false;
    }
    play.running = true;
    play.since = Clock::now();
    play.SetVoiceRunning(play.hasAudio);
    play.wake.notify_all();
    return S_OK;
  }

  HRESULT Pause() override {
    std::lock_guard lock(play_->mutex);
    if (!Playable()) return MF_E_INVALIDREQUEST;
    // Freezes the current time while running is still true. A later Start without a position
    // continues from here.
    play_->origin = play_->Time();
    play_->running = false;
    play_->SetVoiceRunning(false);
    play_->wake.notify_all();
    return S_OK;
  }

  HRESULT Stop() override {
    std::lock_guard lock(play_->mutex);
    if (!Playable()) return MF_E_INVALIDREQUEST;
    play_->origin = 0;
    play_->running = false;
    // The decoder stays where it is. This flag makes the next Start request a seek, which also
    // discards the item still pending.
    play_->stopped = true;
    play_->SetVoiceRunning(false);
    play_->FlushVoice();
    play_->wake.notify_all();
    return S_OK;
  }

  HRESULT Close() override { return Shutdown(); }

  HRESULT Shutdown() override {
    {
      std::lock_guard lock(play_->mutex);
      if (shutDown_) return S_OK;
      shutDown_ = true;
      play_->quit = true;
    }
    play_->wake.notify_all();
    // Joined without the mutex, which the thread needs to see quit and leave its loop. After the
    // join nothing more is queued or delivered, so the voice can be removed and the callback told
    // of the shutdown.
    if (play_->thread.joinable()) play_->thread.join();
    if (play_->hasAudio) {
      std::lock_guard mix(mixer::Lock());
      mixer::RemoveVoice(&play_->voice);
    }
    if (play_->callback) play_->callback->OnShutdown();
    return S_OK;
  }

  HRESULT GetClock(IMFClock** clock) override {
    if (!clock) return E_POINTER;
    *clock = new PresentationClock(play_);
    return S_OK;
  }

  HRESULT VolumeService(REFIID iid, void** result) {
    if (!IsEqualGUID(iid, IID_IMFAudioStreamVolume)) return E_NOINTERFACE;
    std::lock_guard lock(play_->mutex);
    if (!play_->hasAudio || shutDown_) return MF_E_UNSUPPORTED_SERVICE;
    *result = new StreamVolume(play_);
    return S_OK;
  }

 private:
  // The thread must be joined before the state goes, since destroying a joinable std::thread ends
  // the program. After an explicit Shutdown this call does nothing.
  ~MediaSession() override { Shutdown(); }

  // A topology is set and the session is not shut down; called with the mutex held.
  bool Playable() const { return play_->thread.joinable() && !shutDown_; }

  const std::shared_ptr<Playback> play_;
  bool shutDown_ = false;
};

// Takes the first selected video stream that leads to a grabber and the first selected audio
// stream that leads to a sink without a callback, then opens the decoder and starts the thread.
HRESULT MediaSession::SetTopology(DWORD, IMFTopology* topology) {
  auto* nodes = dynamic_cast<MFTopology*>(topology);
  if (!nodes) return E_INVALIDARG;
  std::lock_guard lock(play_->mutex);
  if (shutDown_) return MF_E_SHUTDOWN;
  if (play_->thread.joinable()) return MF_E_INVALIDREQUEST;
  const MFMediaSource* source = nullptr;
  int videoStream = -1, audioStream = -1;
  IMFSampleGrabberSinkCallback* callback = nullptr;
  for (const MFTopologyNode* node : nodes->nodes) {
    if (node->type != MF_TOPOLOGY_SOURCESTREAM_NODE || !node->downstream || !node->downstream->sink) continue;
    const auto* nodeSource = node->Object<MFMediaSource>(MF_TOPONODE_SOURCE);
    const auto* stream = node->Object<MFStreamDescriptor>(MF_TOPONODE_STREAM_DESCRIPTOR);
    const auto* presentation = node->Object<MFPresentationDescriptor>(MF_TOPONODE_PRESENTATION_DESCRIPTOR);
    // One decoder reads one file, so the nodes examined must name the same source.
    if (!nodeSource || !stream || (source && source != nodeSource)) return E_INVALIDARG;
    source = nodeSource;
    // A node without a presentation descriptor counts as selected.
    if (presentation && !presentation->IsSelected(stream->index)) continue;
    IMFSampleGrabberSinkCallback* grabber = node->downstream->sink->callback;
    if (grabber && stream->info.kind == MediaStreamInfo::kVideo && videoStream < 0) {
      videoStream = int(stream->index);
      callback = grabber;
    } else if (!grabber && stream->info.kind == MediaStreamInfo::kAudio && audioStream < 0) {
      audioStream = int(stream->index);
    }
  }
  if (!source || (videoStream < 0 && audioStream < 0)) return E_INVALIDARG;
  Playback& play = *play_;
  // An index of -1 stands for a stream that was not chosen.
  if (!play.decoder.Open(source->path, videoStream, audioStream)) return E_FAIL;
  play.duration = source->Duration();
  play.callback = callback;
  if (callback) callback->AddRef();
  play.hasAudio = audioStream >= 0;
  if (play.hasAudio) {
    std::lock_guard mix(mixer::Lock());
    mixer::AddVoice(&play.voice);
  }
  play.events.push_back({MESessionTopologyStatus, S_OK});
  // Started last, when the fields it reads are set. It first blocks on the mutex held here, then
  // sleeps until Start. The plain reference holds because Shutdown joins the thread before the
  // session gives up its share.
  play.thread = std::thread(Decode, std::ref(play));
  return S_OK;
}

}  // namespace

HRESULT MFCreateMediaSession(IMFAttributes*, IMFMediaSession** session) {
  if (!session) return E_POINTER;
  *session = new MediaSession;
  return S_OK;
}

HRESULT MFGetService(IUnknown* object, REFGUID service, REFIID iid, void** result) {
  if (!object || !result) return E_POINTER;
  *result = nullptr;
  // Only sessions created here offer the service; other objects fail the cast.
  auto* session = dynamic_cast<MediaSession*>(object);
  if (!session || !IsEqualGUID(service, MR_STREAM_VOLUME_SERVICE)) return MF_E_UNSUPPORTED_SERVICE;
  return session->VolumeService(iid, result);
}

}  // namespace winapi
