// The 2D skeletons' CPU per frame: 100 skeletons of 50 bones and 30 slots, all playing a looping
// animation with key frames on every bone and slot, updated by one 80 Hz frame step; the frame
// budget is 12.5 ms and the update should take at most 0.16 of it (2 ms). A second run seeks each
// skeleton to a random time every frame, so the key-frame searches walk far.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using namespace zyr;

constexpr int kSkeletons = 100, kBones = 50, kSlots = 30, kKeys = 12;
constexpr float kDuration = 2;

template <class K, class Fill>
void Keys(Anim2DKeyFrameList<K>& list, Fill fill) {
  K** frames = new K*[kKeys];
  for (int k = 0; k < kKeys; ++k) {
    frames[k] = new K;
    frames[k]->m_fTime = kDuration * float(k) / (kKeys - 1);
    fill(*frames[k], k);
  }
  list.Set(frames, kKeys);
}

// A tree of bones (each the child of the one half its index), a slot with a sprite on every
// bone of the first 30, and one animation that turns, moves and scales every bone and colours
// every slot.
Skeleton2D* MakeSkeleton(int seed) {
  auto* skeleton = new Skeleton2D;
  skeleton->m_iNumBones = kBones;
  skeleton->m_pBones = new Bone2D[kBones];
  for (int b = 0; b < kBones; ++b) {
    Bone2D& bone = skeleton->m_pBones[b];
    bone.m_pSkeleton = skeleton;
    bone.m_pParent = b ? &skeleton->m_pBones[(b - 1) / 2] : nullptr;
    bone.m_fSetupX = b ? 20.0f : 540.0f;
    bone.m_fSetupY = b ? 0.0f : 960.0f;
    bone.m_fSetupAngle = float(b * 7 % 90);
    bone.ResetToSetup();
  }
  for (int s = 0; s < kSlots; ++s) {
    auto* slot = new Slot2D(skeleton);
    slot->m_pSetupSprite = new cSprite;
    slot->m_pSetupBone = &skeleton->m_pBones[s];
    slot->m_iDrawIndex = s;
    skeleton->m_slots.Add(slot);
    skeleton->m_sprites.Add(slot->m_pSetupSprite);
  }
  skeleton->m_iNumAnimations = 1;
  skeleton->m_pAnimations = new Animation2D[1];
  Animation2D& animation = skeleton->m_pAnimations[0];
  animation.m_sName.SetStr("run");
  animation.m_fDuration = kDuration;
  animation.m_iNumBones = kBones;
  animation.m_pBones = new Anim2DBone[kBones];
  for (int b = 0; b < kBones; ++b) {
    Anim2DBone& set = animation.m_pBones[b];
    set.m_iBoneIndex = b;
    Keys(set.m_rotations, [&](Anim2DKeyFrameRotation& k, int i) { k.m_fAngle = float((i * 37 + seed) % 360 - 180); });
    Keys(set.m_positions, [&](Anim2DKeyFramePosition& k, int i) { k.m_fX = float(i % 3), k.m_fY = float(i % 5); });
    Keys(set.m_scales, [](Anim2DKeyFrameScale& k, int i) { k.m_fX = k.m_fY = 1 + 0.05f * float(i % 4); });
  }
  animation.m_iNumSlots = kSlots;
  animation.m_pSlots = new Anim2DSlot[kSlots];
  for (int s = 0; s < kSlots; ++s) {
    Anim2DSlot& set = animation.m_pSlots[s];
    set.m_iSlotIndex = s;
    Keys(set.m_colors, [](Anim2DKeyFrameColor& k, int i) {
      k.m_iRed = uint8_t(i * 20), k.m_iGreen = 255, k.m_iBlue = uint8_t(255 - i * 20), k.m_iAlpha = 255;
    });
  }
  skeleton->PlayAnimation("run", kDuration * float(seed % 10) / 10, 1, 0);
  return skeleton;
}

void Update(benchmark::State& state, bool seek) {
  zyrtest::InstalledRecordingRenderer renderer(kRendererOpenGL2, 1080, 1920);
  ZYRShader::InitGlobals(0, 1080, 1920);
  std::vector<Skeleton2D*> skeletons;
  for (int i = 0; i < kSkeletons; ++i) skeletons.push_back(MakeSkeleton(i));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> time(0, kDuration);
  for (auto _ : state) {
    for (Skeleton2D* skeleton : skeletons) {
      if (seek) skeleton->SetAnimationFrame("run", time(random), 0);
      skeleton->Update(1.0f / 80);
    }
  }
  // The share of the 12.5 ms frame one update of all the skeletons takes (wall time).
  state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * 0.0125,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (Skeleton2D* skeleton : skeletons) delete skeleton;
}

void BM_UpdatePlaying(benchmark::State& state) { Update(state, false); }
void BM_UpdateWithRandomSeeks(benchmark::State& state) { Update(state, true); }

BENCHMARK(BM_UpdatePlaying)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateWithRandomSeeks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
