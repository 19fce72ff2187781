// Plays every animation of a loaded 2D skeleton for a few steps, forward and back, with tweens,
// so that a fuzzed file's key frames are all sampled.
#pragma once

#include "skeleton2d/skeleton2d.h"

inline void PlayEverySkeleton2DAnimation(zyr::Skeleton2D& skeleton) {
  for (uint32_t i = 0; i < skeleton.m_iNumAnimations; ++i) {
    const char* name = skeleton.m_pAnimations[i].m_sName.GetStr();
    skeleton.PlayAnimation(name, 0, 1, 0.1f);
    for (int step = 0; step < 6; ++step) skeleton.Update(0.13f);
    skeleton.SetSpeed(-1);
    for (int step = 0; step < 3; ++step) skeleton.Update(0.21f);
    skeleton.SetSpeed(1);
  }
  skeleton.StopAnimation();
}
