// A tween chain: tweens played one after another on one timeline. Each item opens its slot where
// all earlier items (with their delays) are over, waits its delay, then runs its tween.
#pragma once

#include <cstdint>

#include "tweens/tweeninstance.h"

namespace zyr {

class cCamera;
class cObject3D;
class cSprite;
class cText;

// An item of a chain: the instance it runs, the next item, and where the item's slot opens on
// the chain's timeline.
struct TweenChainItem : TweenInstance {
  TweenChainItem* next = nullptr;
  float startTime = 0;
};

class TweenChain {
 public:
  static constexpr uint32_t kPlaying = 0x1;
  static constexpr uint32_t kPaused = 0x2;

  TweenChain() = default;
  ~TweenChain() { Clear(); }
  TweenChain(const TweenChain&) = delete;
  TweenChain& operator=(const TweenChain&) = delete;

  void AddTweenSprite(Tween* tween, cSprite* sprite, float delay) { Append(tween, sprite, -1, delay); }
  void AddTweenText(Tween* tween, cText* text, float delay) { Append(tween, text, -1, delay); }
  void AddTweenChar(Tween* tween, cText* text, int32_t charIndex, float delay) {
    Append(tween, text, charIndex, delay);
  }
  void AddTweenObject(Tween* tween, cObject3D* object, float delay) { Append(tween, object, -1, delay); }
  void AddTweenCamera(Tween* tween, cCamera* camera, float delay) { Append(tween, camera, -1, delay); }
  void AddTweenCustom(Tween* tween, float delay) { Append(tween, nullptr, -1, delay); }

  void RecalculateTimes();
  void TweenDurationChanged(const Tween* tween);
  void RemoveTween(const Tween* tween);
  // The target is being destroyed: items that name it keep their place and times, apply nothing.
  void ClearTarget(const void* target);
  void Clear();
  int IsCurrentItem(const Tween* tween, const void* target, int32_t subIndex) const;

  void Play();
  void Pause();
  void Stop();
  // Both ignore a time or step that is not a number.
  void SetTime(float time);
  void Update(float delta);

  bool GetPlaying() const { return (m_iFlags & kPlaying) != 0; }
  bool GetPaused() const { return (m_iFlags & kPaused) != 0; }
  float GetTime() const { return m_fTime; }
  float GetEndTime() const { return m_fEndTime; }
  const TweenChainItem* GetFirstItem() const { return m_pFirst; }

 private:
  void Append(Tween* tween, void* target, int32_t subIndex, float delay);
  void Halt();

  TweenChainItem* m_pFirst = nullptr;
  TweenChainItem* m_pLast = nullptr;
  TweenChainItem* m_pCurrent = nullptr;
  float m_fTime = 0;
  float m_fEndTime = 0;
  uint32_t m_iFlags = 0;
};

}  // namespace zyr
