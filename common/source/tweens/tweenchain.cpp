/*
 * Plays tweens one after another by moving a time along a shared timeline and passing each step to
 * the item whose slot it falls in. The items form a linked list in timeline order, and their start
 * times are running sums of the delays and spans before them, so a change of the list or of a
 * duration calls for new sums. Play arms the chain, Update steps it, and SetTime goes through
 * Update with a step of 0.
 */
#include "tweens/tweenchain.h"

#include <cmath>

#include "tweens/tween.h"

namespace zyr {

void TweenChain::Append(Tween* tween, void* target, int32_t subIndex, float delay) {
  TweenChainItem* item = new TweenChainItem;
  item->tween = tween;
  item->target = target;
  item->subIndex = subIndex;
  item->delay = GivenDelay(delay);
  item->startTime = m_fEndTime;
  m_fEndTime += tween->GetSpan() + item->delay;
  if (m_pLast)
    m_pLast->next = item;
  else
    m_pFirst = item;
  m_pLast = item;
}

// With delay 1 and span 2, then delay 0.5 and span 3, the slots open at 0 and 3 and the end is
// 6.5.
void TweenChain::RecalculateTimes() {
  float time = 0;
  for (TweenChainItem* item = m_pFirst; item; item = item->next) {
    item->startTime = time;
    time += item->delay + item->tween->GetSpan();
  }
  m_fEndTime = time;
}

void TweenChain::TweenDurationChanged(const Tween* tween) {
  for (const TweenChainItem* item = m_pFirst; item; item = item->next) {
    if (item->tween == tween) {
      RecalculateTimes();
      return;
    }
  }
}

void TweenChain::RemoveTween(const Tween* tween) {
  // Has to come before the delete below, or Update would use a freed item; with none current,
  // Update searches from the first.
  if (m_pCurrent && m_pCurrent->tween == tween) m_pCurrent = nullptr;
  m_pLast = nullptr;
  for (TweenChainItem** link = &m_pFirst; *link;) {
    TweenChainItem* item = *link;
    if (item->tween == tween) {
      *link = item->next;
      delete item;
    } else {
      m_pLast = item;
      link = &item->next;
    }
  }
  RecalculateTimes();
}

void TweenChain::ClearTarget(const void* target) {
  for (TweenChainItem* item = m_pFirst; item; item = item->next)
    if (item->target == target) item->target = nullptr;
}

void TweenChain::Clear() {
  while (m_pFirst) {
    TweenChainItem* next = m_pFirst->next;
    delete m_pFirst;
    m_pFirst = next;
  }
  m_pLast = m_pCurrent = nullptr;
  m_fEndTime = 0;
}

int TweenChain::IsCurrentItem(const Tween* tween, const void* target, int32_t subIndex) const {
  const TweenChainItem* item = m_pCurrent;
  return item && item->tween == tween && item->target == target && (subIndex < 0 || item->subIndex == subIndex);
}

void TweenChain::Play() {
  if (!(m_iFlags & kPlaying)) {
    m_fTime = 0;
    m_iFlags = kPlaying;
  } else {
    m_iFlags &= ~kPaused;
  }
}

void TweenChain::Pause() {
  if (m_iFlags & kPlaying) m_iFlags |= kPaused;
}

void TweenChain::Stop() {
  if (!(m_iFlags & kPlaying)) return;
  Halt();
  m_fTime = 0;
}

// Keeps the time: a chain that runs out stays at its end, while Stop rewinds after this call.
void TweenChain::Halt() {
  m_iFlags = 0;
  m_pCurrent = nullptr;
}

void TweenChain::SetTime(float time) {
  if (std::isnan(time)) return;
  if (time > m_fEndTime) time = m_fEndTime;
  if (time < 0) time = 0;
  m_fTime = time;
  Update(0);
}

void TweenChain::Update(float delta) {
  // A step that is no number, or that makes none (infinity back from an end without end), is none.
  if (m_iFlags != kPlaying || !m_pFirst || std::isnan(m_fTime + delta)) return;
  m_fTime += delta;
  if (m_fTime < 0) {
    m_fTime = 0;
    if (delta < 0) {
      if (m_pCurrent) m_pCurrent->UpdateInChain(m_pCurrent->delay);
      Halt();
      return;
    }
  }
  // An end without end is passed by a time of infinity: no later step could go further.
  if (m_fTime > m_fEndTime || std::isinf(m_fTime)) {
    m_fTime = m_fEndTime;
    // A step of 0 does not halt, so SetTime to the end leaves the chain playing.
    if (delta > 0) {
      if (m_pCurrent) m_pCurrent->UpdateInChain(m_pCurrent->delay + m_pCurrent->tween->GetSpan());
      Halt();
      return;
    }
  }
  if (TweenChainItem* current = m_pCurrent) {
    const float duration = current->tween->GetSpan();
    const float begins = current->startTime + current->delay;
    // The item being left is first given its exact end: with start 0, delay 1 and duration 2, a
    // step from 2.9 to 3.2 hands it 3 before the next item takes over.
    if (delta > 0 && m_fTime > begins + duration) current->UpdateInChain(current->delay + duration);
    if (delta < 0 && m_fTime < begins) current->UpdateInChain(current->delay);
  }
  // The search below only goes forward, so a time before the current slot starts over from the
  // first item. A time equal to the next start stays with the current item.
  if (!m_pCurrent || m_fTime < m_pCurrent->startTime) m_pCurrent = m_pFirst;
  while (m_pCurrent->next && m_pCurrent->next->startTime < m_fTime) m_pCurrent = m_pCurrent->next;
  m_pCurrent->UpdateInChain(m_fTime - m_pCurrent->startTime);
}

}  // namespace zyr
