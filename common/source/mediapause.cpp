// Pausing and resuming the media as a whole: the music file, the sound instances and the
// streamed music.
#include "cmusicmgr.h"
#include "csoundmgr.h"
#include "zyr.h"
#include "zyrmusicogg.h"

namespace zyr {
namespace {

bool musicFileWasPlaying = false;

}  // namespace

void PauseAllMedia() {
  musicFileWasPlaying = musicMgr.GetCurrentFileID() != 0;
  if (musicFileWasPlaying) musicMgr.Pause();
  cSoundMgr::StopInstances(0);
  ZYRMusicOGG::PauseAll();
}

int ResumeAllMedia() {
  if (musicFileWasPlaying) musicMgr.Resume();
  ZYRMusicOGG::ResumeAll();
  musicFileWasPlaying = false;
  return 0;
}

}  // namespace zyr
