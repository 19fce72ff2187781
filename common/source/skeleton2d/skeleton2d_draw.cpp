#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"

namespace zyr {

void Skeleton2D::Draw() {
  const uint32_t count = m_slots.GetCount();
  if (!(m_iFlags & kVisible) || count == 0) return;
  if (count > m_iDrawOrderCapacity) {
    delete[] m_pDrawOrder;
    m_pDrawOrder = new Slot2D*[count];
    m_iDrawOrderCapacity = count;
  }
  for (uint32_t i = 0; i < count; ++i) m_pDrawOrder[i] = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    Slot2D* slot = m_slots.GetItem(i);
    // A draw index outside the slots (a Spriter file can give one) is not drawn.
    if (slot->m_pSprite && slot->m_pSprite->GetVisible() && slot->m_iDrawIndex >= 0 &&
        uint32_t(slot->m_iDrawIndex) < count)
      m_pDrawOrder[slot->m_iDrawIndex] = slot;
  }
  const Skeleton2DFixedSprite* fixed = m_pFixedSprites;
  for (uint32_t i = 0; i < count; ++i) {
    for (; fixed && fixed->zOrder <= int64_t(i); fixed = fixed->next) fixed->sprite->Draw();
    if (m_pDrawOrder[i]) m_pDrawOrder[i]->m_pSprite->Draw();
  }
  for (; fixed; fixed = fixed->next) fixed->sprite->Draw();
}

void Skeleton2D::AddFixedSprite(cSprite* sprite, int32_t zOrder) {
  auto* node = new Skeleton2DFixedSprite{sprite, zOrder, nullptr, nullptr};
  Skeleton2DFixedSprite* after = nullptr;
  Skeleton2DFixedSprite* before = m_pFixedSprites;
  while (before && before->zOrder <= zOrder) {
    after = before;
    before = before->next;
  }
  node->prev = after;
  node->next = before;
  if (after) {
    after->next = node;
  } else {
    m_pFixedSprites = node;
  }
  if (before) before->prev = node;
}

void Skeleton2D::RemoveFixedSprite(cSprite* sprite) {
  Skeleton2DFixedSprite* node = m_pFixedSprites;
  while (node) {
    Skeleton2DFixedSprite* next = node->next;
    if (node->sprite == sprite) {
      if (node->prev) {
        node->prev->next = next;
      } else {
        m_pFixedSprites = next;
      }
      if (next) next->prev = node->prev;
      delete node;
    }
    node = next;
  }
}

void Skeleton2D::FixToScreen(int mode) {
  for (uint32_t i = 0; i < m_sprites.GetCount(); ++i) m_sprites.GetItem(i)->FixToScreen(mode != 0);
}

// The draw list's entries for skeletons.
int GetDrawDepth(Skeleton2D* skeleton) { return skeleton->m_iDepth; }
void DrawEntry(Skeleton2D* skeleton) { skeleton->Draw(); }

}  // namespace zyr
