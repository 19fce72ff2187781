// Streamed Ogg Vorbis music: loading, playing with loop counts and loop times, seeking,
// pausing, and the service that keeps every music's queue filled.
#include "audio/zyrmusicogg.h"

#include <algorithm>
#include <vector>

#include "frame/frametiming.h"
#include "audio/oggcallbacks.h"
#include "core/registries.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {

// Null until the first music is constructed, and not running on a single processor, so its state
// must be tested through ServiceThreadRuns.
ZYRMusicOGG::ZYRMusicMgrOGG* ZYRMusicOGG::g_pMusicThread = nullptr;
int ZYRMusicOGG::g_iMasterVolume = 100;
char* ZYRMusicOGG::g_pDecodeBuffer = nullptr;
int ZYRMusicOGG::g_iDecodedBytes = 0;

namespace {

ZYRMusicOGG* allMusic = nullptr;  // newest first
// Set only while DeleteAll holds the list lock; destructors then leave the links alone, because
// DeleteAll has already moved the head on.
bool deletingAll = false;

// Holds a critical section for a scope.
class SectionLock {
 public:
  explicit SectionLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~SectionLock() { LeaveCriticalSection(&section_); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

// The reports of the refill in progress on this thread, or null when none is.
struct PendingReport {
  bool error;
  const char* message;
};
thread_local std::vector<PendingReport>* pendingReports = nullptr;

// A thread object alone is no proof of service: on one processor the constructor makes it without
// starting it, and UpdateAll must then refill the queues.
bool ServiceThreadRuns() { return ZYRMusicOGG::g_pMusicThread && ZYRMusicOGG::g_pMusicThread->IsRunning(); }

void ReportMusicPath(const char* format, const ZYRString& path) {
  ZYRString message;
  message.Format(format, path.GetStr());
  Error(message.GetStr());
}

}  // namespace

// Keeps the pointer, not a copy, so during a refill the text must stay valid until
// UpdateAllBuffers passes it on, as a string literal does.
void MusicError(const char* message) {
  if (pendingReports) pendingReports->push_back({true, message});
  else Error(message);
}

void MusicWarning(const char* message) {
  if (pendingReports) pendingReports->push_back({false, message});
  else Warning(message);
}

// Never deleted: the service thread may still take it while the process exits.
CRITICAL_SECTION& MusicListLock() {
  static CRITICAL_SECTION& section = [] () -> CRITICAL_SECTION& {
    auto* made = new CRITICAL_SECTION;
    InitializeCriticalSectionAndSpinCount(made, 4000);
    return *made;
  }();
  return section;
}

ZYRMusicOGG::ZYRMusicOGG() {
  InitializeCriticalSectionAndSpinCount(&m_lock, 4000);
  // Held until the music is linked, so a thread started below waits for this lock in its first
  // round and cannot walk a half-changed list. m_lock is ready before that because refills take
  // it.
  SectionLock list(MusicListLock());
  if (!g_pDecodeBuffer) g_pDecodeBuffer = new char[cMusicOGGVoice::kBufferSize];
  if (!g_pMusicThread) {
    g_pMusicThread = new ZYRMusicMgrOGG;
    if (GetNumProcessors() > 1) g_pMusicThread->Start();
  }
  m_pNext = allMusic;
  if (allMusic) allMusic->m_pPrev = this;
  allMusic = this;
}

ZYRMusicOGG::~ZYRMusicOGG() {
  if (!deletingAll) {
    // Refills walk the list under this same lock, so once unlinked the music is out of the
    // service's reach. A null m_pPrev marks the head.
    SectionLock list(MusicListLock());
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else allMusic = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  }
  // Stop comes first because it rewinds through the decoder, and m_lock is deleted last because
  // Stop still takes it.
  Stop();
  ClearDecoder();
  PlatformCleanUp();
  DeleteCriticalSection(&m_lock);
}

void ZYRMusicOGG::ClearDecoder() {
  if (m_pOggFile) {
    ov_clear(m_pOggFile);
    delete m_pOggFile;
    m_pOggFile = nullptr;
  }
  m_cFile.Close();
}

int ZYRMusicOGG::Decode(int bytes, long& r) { return DecodeOGG(m_pOggFile, g_pDecodeBuffer, bytes, r); }

bool ZYRMusicOGG::Load(const char* file) {
  // Reset restores the default volume and loop settings, so settings made before Load survive only
  // on a music that had no file yet.
  if (m_pOggFile) Reset();
  SectionLock own(m_lock);
  m_sFile.SetStr(file);
  m_sFile.Replace('\\', '/');
  if (!m_cFile.OpenToRead(m_sFile.GetStr())) {
    ReportMusicPath("Failed to open OGG music file: %s", m_sFile);
    return false;
  }
  m_pOggFile = new OggVorbis_File{};
  if (ov_open_callbacks(&m_cFile, m_pOggFile, nullptr, 0, oggFileCallbacks) != 0) {
    // Clean-up comes before the report because Error may throw on the main thread; the null
    // m_pOggFile then makes Play and Seek return early.
    m_cFile.Close();
    delete m_pOggFile;
    m_pOggFile = nullptr;
    ReportMusicPath("Failed to read OGG file: %s", m_sFile);
    return false;
  }
  const vorbis_info* info = ov_info(m_pOggFile, -1);
  const ogg_int64_t total = ov_pcm_total(m_pOggFile, -1);
  // These limits keep the conversions below in range: the sample total is stored in an int and the
  // channel count in 16 bits.
  if (info->rate <= 0 || info->rate > 0x7FFFFFFF || info->channels > 0xFFFF || total < 0 || total > 0x7FFFFFFF) {
    ClearDecoder();
    ReportMusicPath("Failed to read OGG file: %s", m_sFile);
    return false;
  }
  // For 44100 Hz stereo this gives 4 bytes a frame and 176400 bytes a second.
  const uint16_t blockAlign = uint16_t(info->channels * 2);
  m_fmt = {WAVE_FORMAT_PCM, uint16_t(info->channels), uint32_t(info->rate), uint32_t(info->rate) * blockAlign,
           blockAlign, 16, 0};
  m_iTotalSamples = int(total);
  m_fDuration = float(m_iTotalSamples) / float(m_fmt.nSamplesPerSec);
  m_fPosition = 0;
  if (m_fDuration < 0.5f) {
    ClearDecoder();
    Error("Failed to load music file, duration must be greater than 0.5 seconds, use LoadSoundOGG instead");
    return false;
  }
  PlatformInit();
  return true;
}

void ZYRMusicOGG::Reset() {
  // UpdateBuffers skips a music that is not playing, so stopping first keeps the service away from
  // the decoder about to be freed.
  Stop();
  SectionLock own(m_lock);
  ClearDecoder();
  PlatformDestroyVoice();
  m_iVolume = 100;
  m_iFlags = 0;
  m_iLoopCount = 0;
  m_iLoop = 0;
  m_sFile.SetStr("");
  m_fmt = {};
  m_fDuration = 0;
  m_iTotalSamples = 0;
  m_fPosition = 0;
  m_fLoopStart = -1;
  m_fLoopEnd = -1;
  m_bFinished = 0;
}

void ZYRMusicOGG::Play(int loop) {
  // Stop rewinds only a music that is playing, so a Seek made while it was stopped decides where
  // this play begins.
  Stop();
  // Needed although one music is played: the decode buffer and its byte count are shared by all
  // musics, and refills use them under this lock.
  SectionLock list(MusicListLock());
  SectionLock own(m_lock);
  m_iFlags &= ~(kPlaying | kPaused | kLastDataDecoded);
  m_iLoop = loop;
  m_iLoopCount = 0;
  if (!m_pOggFile) return;
  long r = 0;
  // With the thread running, half a block is enough: about 0.19 s of 44100 Hz stereo against a
  // refill every 33 ms. Otherwise the next refill waits for UpdateAll, so a full block of about
  // 0.37 s is queued.
  g_iDecodedBytes = Decode(ServiceThreadRuns() ? 32768 : 65536, r);
  if (r == 0) m_iFlags |= kLastDataDecoded;
  if (!PlatformSubmitBuffer(nullptr)) return;
  if (PlatformStart()) m_iFlags |= kPlaying;
  m_bFinished = 0;
  m_fLastServiceTime = PlatformGetRawTime();
}

bool ZYRMusicOGG::IsPlaying() {
  SectionLock own(m_lock);
  return m_iFlags & kPlaying;
}

float ZYRMusicOGG::GetPosition() {
  SectionLock own(m_lock);
  return m_fPosition;
}

int ZYRMusicOGG::GetLoopCount() {
  SectionLock own(m_lock);
  return m_iLoopCount;
}

void ZYRMusicOGG::Pause() {
  SectionLock own(m_lock);
  // IsPlaying takes m_lock again, which works because a critical section lets its owning thread
  // re-enter.
  if (!IsPlaying()) return;
  m_iFlags |= kPaused;
  PlatformPause();
}

void ZYRMusicOGG::Resume() {
  SectionLock own(m_lock);
  if (!IsPlaying()) return;
  m_iFlags &= ~kPaused;
  PlatformResume();
}

void ZYRMusicOGG::Stop() {
  SectionLock own(m_lock);
  StopLocked();
}

// The caller holds m_lock. m_iLoopCount is left as it is, so the number of passes played can still
// be read after the music has ended.
void ZYRMusicOGG::StopLocked() {
  if (!IsPlaying()) return;
  m_iFlags &= ~(kPlaying | kPaused | kLastDataDecoded);
  PlatformStop();
  if (m_pOggFile) ov_time_seek_lap(m_pOggFile, 0);
  m_fPosition = 0;
  m_bFinished = 0;
}

// A paused music is refilled but stays silent until it is resumed.
void ZYRMusicOGG::Seek(float seconds, int mode) {
  SectionLock list(MusicListLock());
  SectionLock own(m_lock);
  if (!m_pOggFile) return;
  const float target = mode == 1 ? m_fPosition + seconds : seconds;
  if (target == m_fPosition) return;
  ov_time_seek_lap(m_pOggFile, target);
  // Read back from the decoder instead of copied from target, so the position matches where
  // decoding goes on even if the seek was refused.
  m_fPosition = float(ov_time_tell(m_pOggFile));
  if (!IsPlaying()) return;
  m_iFlags &= ~kLastDataDecoded;
  long r = 0;
  g_iDecodedBytes = Decode(32768, r);
  if (r == 0) m_iFlags |= kLastDataDecoded;
  // Flushed before the submission, so that blocks queued from the old position do not play ahead
  // of the new one.
  PlatformFlush();
  if (!PlatformSubmitBuffer(nullptr)) {
    m_iFlags &= ~kPlaying;
  } else if (!(m_iFlags & kPaused)) {
    if (PlatformStart()) m_iFlags |= kPlaying;
    else m_iFlags &= ~kPlaying;
  }
  m_fLastServiceTime = PlatformGetRawTime();
}

void ZYRMusicOGG::SetLoopCount(int count) {
  SectionLock own(m_lock);
  m_iLoop = count;
  m_iLoopCount = 0;
}

void ZYRMusicOGG::SetLoopTimes(float start, float end) {
  SectionLock own(m_lock);
  // Negative times become -1, meaning the file's start or end. UpdateBuffers tests the end with >
  // 0, so an end of 0 also plays to the file's end.
  if (start < 0) start = -1;
  if (end < 0) end = -1;
  if (start > end && end >= 0) {
    Error("Failed to set OGG loop times, end time must be greater than start time, or equal to -1 to play to the end");
    return;
  }
  m_fLoopStart = start;
  m_fLoopEnd = end;
}

void ZYRMusicOGG::SetVolume(int volume) {
  SectionLock own(m_lock);
  m_iVolume = std::clamp(volume, 0, 100);
  PlatformSetVolume();
}

void ZYRMusicOGG::SetMasterVolume(int volume) {
  g_iMasterVolume = std::clamp(volume, 0, 100);
  SectionLock list(MusicListLock());
  for (ZYRMusicOGG* music = allMusic; music; music = music->m_pNext) {
    SectionLock own(music->m_lock);
    music->PlatformSetVolume();
  }
}

void ZYRMusicOGG::PauseAll() {
  SectionLock list(MusicListLock());
  for (ZYRMusicOGG* music = allMusic; music; music = music->m_pNext) {
    // The mark goes only to musics this call pauses, so that ResumeAll leaves alone those that
    // were already paused.
    if (music->IsPlaying() && !(music->m_iFlags & kPaused)) {
      music->Pause();
      music->m_iFlags |= kAppPaused;
    } else {
      music->m_iFlags &= ~kAppPaused;
    }
  }
}

void ZYRMusicOGG::ResumeAll() {
  SectionLock list(MusicListLock());
  for (ZYRMusicOGG* music = allMusic; music; music = music->m_pNext) {
    if (!(music->m_iFlags & kAppPaused)) continue;
    music->Resume();
    music->m_iFlags &= ~kAppPaused;
  }
}

// The first pass plays from wherever the decoder stands to the loop end (or the file's end), each
// later pass from the loop start; the block that ends the last pass is submitted as the end of
// the stream, and once it has played out the music is finished.
void ZYRMusicOGG::UpdateBuffers() {
  SectionLock own(m_lock);
  if (!IsPlaying() || m_bFinished) return;
  const double now = PlatformGetRawTime();
  // Position follows elapsed time because the decoder runs ahead by the queued blocks. The time
  // stamp moves on even while paused, or the whole pause would be added after resuming.
  if (!(m_iFlags & kPaused)) m_fPosition += float(now - m_fLastServiceTime);
  m_fLastServiceTime = now;

  // The pass in progress is not yet in m_iLoopCount, hence the + 1: with m_iLoop 3, counts 0 and 1
  // leave more to play and 2 does not; with m_iLoop 0 the first pass is the last.
  const bool more = m_iLoop == 1 || m_iLoopCount + 1 < m_iLoop;
  const uint32_t queued = PlatformGetBuffersQueued();
  if (queued >= uint32_t(PlatformGetMaxBuffers())) return;
  // An empty queue after the last block means everything has been heard. Only the flag is set
  // here; UpdateAll does the stopping.
  if (queued == 0 && !more && (m_iFlags & kLastDataDecoded)) {
    ++m_iLoopCount;
    m_bFinished = 1;
    return;
  }
  const float loopStart = m_fLoopStart < 0 ? 0.0f : m_fLoopStart;
  for (uint32_t block = queued; block < uint32_t(PlatformGetMaxBuffers()); ++block) {
    if (m_iFlags & kLastDataDecoded) {
      // Worked out again instead of using more, because m_iLoopCount can rise within this loop.
      if (m_iLoop != 1 && m_iLoopCount + 1 >= m_iLoop) break;
      ov_time_seek_lap(m_pOggFile, loopStart);
      m_iFlags &= ~kLastDataDecoded;
    }
    int size = int(cMusicOGGVoice::kBufferSize);
    bool endsPass = false;
    if (m_fLoopEnd > 0) {
      const double remaining = m_fLoopEnd - ov_time_tell(m_pOggFile);
      const int frameBytes = m_fmt.nChannels == 2 ? 4 : 2;
      // A full block of 44100 Hz stereo lasts about 0.37 s. With 0.25 s left to the loop end, it
      // is cut to 44100 * 0.25 * 4 = 44100 bytes and ends the pass; a position already past the
      // end gives size 0.
      if (double(cMusicOGGVoice::kBufferSize) / m_fmt.nSamplesPerSec / frameBytes > remaining) {
        size = std::max(0, int(m_fmt.nSamplesPerSec * remaining * frameBytes));
        endsPass = true;
      }
    }
    long r = 0;
    const int decoded = Decode(size, r);
    // All samples are out, but the last read still returned data. One more read draws the
    // decoder's end result of 0, so this block is marked as the pass's end instead of an empty one
    // after it.
    if (ov_pcm_tell(m_pOggFile) >= m_iTotalSamples && r > 0) {
      char scratch[1];
      int section = 0;
      r = ov_read(m_pOggFile, scratch, 1, 0, 2, 1, &section);
      if (r > 0) MusicWarning("Something went wrong trying to trigger end of OGG file");
    }
    if (r == 0 || endsPass) m_iFlags |= kLastDataDecoded;
    g_iDecodedBytes = decoded;
    int endOfPass = 0;
    if (!PlatformSubmitBuffer(&endOfPass)) {
      m_iFlags &= ~kPlaying;
      return;
    }
    if (endOfPass) {
      ++m_iLoopCount;
      m_fPosition = loopStart;
    }
  }
}

void ZYRMusicOGG::UpdateAllBuffers() {
  std::vector<PendingReport> reports;
  pendingReports = &reports;
  {
    SectionLock list(MusicListLock());
    for (ZYRMusicOGG* music = allMusic; music; music = music->m_pNext) music->UpdateBuffers();
  }
  // Cleared before reporting because Error may throw out of this function, which would leave the
  // pointer aimed at a dead vector.
  pendingReports = nullptr;
  for (const PendingReport& report : reports) {
    if (report.error) Error(report.message);
    else Warning(report.message);
  }
}

void ZYRMusicOGG::UpdateAll() {
  // Wherever the refill runs, finished musics are stopped here, under both locks in their fixed
  // order.
  if (!ServiceThreadRuns()) UpdateAllBuffers();
  SectionLock list(MusicListLock());
  for (ZYRMusicOGG* music = allMusic; music; music = music->m_pNext) {
    SectionLock own(music->m_lock);
    if (music->m_bFinished) music->StopLocked();
  }
}

// The registry forgets the musics too, so that no command reaches a freed one.
void ZYRMusicOGG::DeleteAll() {
  SectionLock list(MusicListLock());
  deletingAll = true;
  while (ZYRMusicOGG* music = allMusic) {
    // The head moves on before the delete, since the destructor does not unlink while deletingAll
    // is set.
    allMusic = music->m_pNext;
    delete music;
  }
  deletingAll = false;
  musicOGGRegistry.ClearAll();
}

uint32_t ZYRMusicOGG::ZYRMusicMgrOGG::Run() {
  while (!IsStopRequested()) {
    // Three full blocks hold about 1.1 s of 44100 Hz stereo, so a round every 33 ms leaves a wide
    // margin.
    UpdateAllBuffers();
    SleepSafe(33);
  }
  return 0;
}

}  // namespace zyr
