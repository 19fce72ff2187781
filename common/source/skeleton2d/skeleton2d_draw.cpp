/*
 * Draws a skeleton's sprites, its bones as grey triangles and its bone names as text, in three
 * passes that are called separately. The sprite pass merges two orders: slots placed by draw
 * index, and a linked list of extra sprites kept sorted by zOrder. The passes read the state
 * already held in bones, slots and sprites, and draw nothing while kVisible is clear. Work arrays
 * are kept between calls and replaced when too small, while one text object serves the names of
 * all skeletons.
 */
#include "frame/display.h"
#include "renderer.h"
#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

void Skeleton2D::Draw() {
  const uint32_t count = m_slots.GetCount();
  if (!(m_iFlags & kVisible) || count == 0) return;
  if (count > m_iDrawOrderCapacity) {
    delete[] m_pDrawOrder;
    m_pDrawOrder = new Slot2D*[count];
    m_iDrawOrderCapacity = count;
  }
  // Writing a slot into the cell of its draw index does the sorting. Unused indices must therefore
  // read as null, and of two slots with the same index the later one in m_slots is drawn.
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
    // A fixed sprite goes just below the slot whose draw index equals its zOrder. With 3 slots,
    // zOrder -1 and 0 come before index 0, 2 comes between 1 and 2, and 3 is left for the loop
    // below, on top. The 64-bit comparison keeps a negative zOrder negative.
    for (; fixed && fixed->zOrder <= int64_t(i); fixed = fixed->next) fixed->sprite->Draw();
    if (m_pDrawOrder[i]) m_pDrawOrder[i]->m_pSprite->Draw();
  }
  for (; fixed; fixed = fixed->next) fixed->sprite->Draw();
}

void Skeleton2D::AddFixedSprite(cSprite* sprite, int32_t zOrder) {
  auto* node = new Skeleton2DFixedSprite{sprite, zOrder, nullptr, nullptr};
  Skeleton2DFixedSprite* after = nullptr;
  Skeleton2DFixedSprite* before = m_pFixedSprites;
  // Passing equal values too puts a new sprite after older ones of the same zOrder, so it draws
  // over them.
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
    // Read before the node may be deleted. The walk goes on after a match, so a sprite added twice
    // is removed twice; the sprite itself is not deleted.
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

void Skeleton2D::DrawBones() {
  Renderer* renderer = GetRenderer();
  ZYRShader* shader = ZYRShader::g_pDefaultColor;
  if (!(m_iFlags & kVisible) || m_iNumBones == 0 || !renderer || !shader) return;
  if (m_boneLayout.attributeCount != shader->m_iNumAttributes) {
    delete[] m_boneLayout.offsets;
    m_boneLayout.attributeCount = uint8_t(shader->m_iNumAttributes);
    m_boneLayout.offsets = new uint16_t[m_boneLayout.attributeCount];
    for (uint32_t i = 0; i < m_boneLayout.attributeCount; ++i)
      m_boneLayout.offsets[i] = shader->m_pAttributes[i].kind == ZYRShaderAttribute::kColor ? 12 : 0;
  }
  if (m_iNumBones > m_iBoneVertexCapacity) {
    delete[] m_pBoneVertexData;
    m_pBoneVertexData = new float[size_t(m_iNumBones) * 6 * 7];
    m_iBoneVertexCapacity = m_iNumBones;
  }
  // Base half-widths across the bone's origin (along its y axis), tip along its x axis, grey.
  const struct {
    float across, along, grey;
  } corners[6] = {{0.06f, 0, 0.376f},   {-0.06f, 0, 0.376f},  {0, 1, 0.376f},
                  {0.045f, 0, 0.588f}, {-0.045f, 0, 0.588f}, {0, 0.75f, 0.588f}};
  float* out = m_pBoneVertexData;
  for (uint32_t i = 0; i < m_iNumBones; ++i) {
    const Bone2D& bone = m_pBones[i];
    const float length = bone.m_fLength;
    // Two triangles per bone, the lighter and smaller one second. An unrotated bone of length 100
    // at (200, 50), with m_fA and m_fD 1, has its dark base at y 56 and 44 and its tip at (300,
    // 50); the light tip is at x 275.
    for (const auto& corner : corners) {
      const float x = bone.m_fWorldX + corner.across * length * bone.m_fB + corner.along * length * bone.m_fA;
      const float y = bone.m_fWorldY + corner.across * length * bone.m_fD + corner.along * length * bone.m_fC;
      *out++ = WorldToScreenX(x);
      *out++ = WorldToScreenY(y);
      *out++ = 0;
      *out++ = corner.grey;
      *out++ = corner.grey;
      *out++ = corner.grey;
      *out++ = 1;
    }
  }
  // 28 bytes are the 7 floats written above: x, y, z, then the colour from byte 12.
  if (!m_pBoneVertices) renderer->CreateVertices(28, &m_pBoneVertices);
  renderer->SetVertices(m_pBoneVertices, m_pBoneVertexData, m_iNumBones * 6);
  renderer->BindPipeline(nullptr, shader, &m_boneRenderState, &m_boneLayout, &m_pBonePipeline);
  renderer->BindShaderConstants(nullptr, shader, nullptr, nullptr, nullptr, &m_pBoneBinding);
  renderer->DrawVertices(nullptr, m_pBoneVertices, int32_t(m_iNumBones * 6));
}

namespace {

cText* boneNameText = nullptr;

}  // namespace

void Skeleton2D::DrawBoneNames() {
  if (!(m_iFlags & kVisible)) return;
  if (!boneNameText) {
    boneNameText = new cText(30);
    boneNameText->SetFont(nullptr);
    boneNameText->SetSize(float(GetDisplayState().deviceHeight) / 60);
    boneNameText->FixToScreen(true);  // placed by the converted positions below
  }
  for (uint32_t i = 0; i < m_iNumBones; ++i) {
    const Bone2D& bone = m_pBones[i];
    // Just past the middle of the bone: length 99 puts the name 50 units along its x axis.
    const float half = (bone.m_fLength + 1) / 2;
    boneNameText->SetString(bone.m_sName.GetStr());
    boneNameText->SetPosition(WorldToScreenX(bone.m_fWorldX + bone.m_fA * half),
                              WorldToScreenY(bone.m_fWorldY + bone.m_fC * half));
    boneNameText->Draw();
  }
}

void Skeleton2D::DeleteBoneNameText() {
  delete boneNameText;
  // Cleared so that the next DrawBoneNames makes a new text, sized for the display height at that
  // time.
  boneNameText = nullptr;
}

// The draw list's entries for skeletons.
int GetDrawDepth(Skeleton2D* skeleton) { return skeleton->m_iDepth; }
void DrawEntry(Skeleton2D* skeleton) { skeleton->Draw(); }

}  // namespace zyr
