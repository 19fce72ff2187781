// Pausing and resuming the media as a whole: the music file, the sound instances, the
// streamed music and the video.
#include "audio/cmusicmgr.h"
#include "audio/csoundmgr.h"
#include "zyr.h"
#include "audio/zyrmusicogg.h"

namespace zyr {
namespace {

bool musicFileWasPlaying = false;
bool videoWasPlaying = false;

}  // namespace

void PauseAllMedia() {
  musicFileWasPlaying = musicMgr.GetCurrentFileID() != 0;
  if (musicFileWasPlaying) musicMgr.Pause();
  cSoundMgr::StopInstances(0);
  ZYRMusicOGG::PauseAll();
  videoWasPlaying = GetVideoPlaying() != 0;
  if (videoWasPlaying) PauseVideo();
}

int ResumeAllMedia() {
  if (musicFileWasPlaying) musicMgr.Resume();
  ZYRMusicOGG::ResumeAll();
  musicFileWasPlaying = false;
  if (videoWasPlaying) ResumeVideo();
  videoWasPlaying = false;
  return 0;
}

}  // namespace zyr
