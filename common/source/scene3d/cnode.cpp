#include "scene3d/cnode.h"

#include <algorithm>

// A refresh reads the world values that its parent's refresh stored moments before. GCC's block
// vectoriser pairs neighbouring floats into 8-byte loads, and a load that straddles two of those
// stores cannot take its value from them: it waits until they reach the cache, once a node along
// a chain. Loads of single floats are always served by the stores.
#if defined(__GNUC__) && !defined(__clang__)
#define SCALAR_LOADS __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define SCALAR_LOADS
#endif

namespace zyr {

namespace {

// rotate(q, s * v)
ZYRVector RotateScaled(const ZYRQuaternion& q, const ZYRVector& s, const ZYRVector& v) {
  ZYRVector r(s.x * v.x, s.y * v.y, s.z * v.z);
  r.Mult(q);
  return r;
}

ZYRQuaternion AxisTurn(float ax, float ay, float az, float angle) {
  ZYRQuaternion q;
  q.MakeFromAxisAngle(ax, ay, az, angle);
  return q;
}

}  // namespace

cNode::~cNode() {
  RemoveFromParent();
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) m_children.GetItem(i)->ClearParent();
}

bool cNode::IsSelfOrAncestor(const cNode* node) const {
  for (const cNode* n = this; n; n = n->m_pParent)
    if (n == node) return true;
  return false;
}

bool cNode::AddChild(cNode* child) {
  if (IsSelfOrAncestor(child)) return false;
  child->RemoveFromParent();
  m_children.Add(child);
  child->m_pParent = this;
  child->MarkTransformChanged();
  return true;
}

void cNode::RemoveChild(cNode* child) {
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) {
    if (m_children.GetItem(i) != child) continue;
    m_children.RemoveAtUnordered(i);
    child->ClearParent();
    return;
  }
}

void cNode::RemoveFromParent() {
  if (m_pParent) m_pParent->RemoveChild(this);
  if (m_pParent) ClearParent();  // not found in the parent's array
}

void cNode::ClearParent() {
  m_pParent = nullptr;
  MarkTransformChanged();
}

void cNode::MarkTransformChanged() {
  // The last child is walked in this loop rather than by a call, so a chain costs no stack.
  for (cNode* node = this; node;) {
    node->OnTransformChanged();
    if (node->m_iNodeFlags & kTransformStale) return;
    node->m_iNodeFlags |= kTransformStale;
    const uint32_t count = node->m_children.GetCount();
    for (uint32_t i = 0; i + 1 < count; ++i) node->m_children.GetItem(i)->MarkTransformChanged();
    node = count ? node->m_children.GetItem(count - 1) : nullptr;
  }
}

void cNode::SetNodePosition(float x, float y, float z) {
  if (m_iNodeFlags & kPositionOverridden) return;
  if (x == m_localPosition.x && y == m_localPosition.y && z == m_localPosition.z) return;
  m_localPosition = ZYRVector(x, y, z);
  MarkTransformChanged();
}

void cNode::SetNodeRotation(float w, float x, float y, float z) {
  if (m_iNodeFlags & kRotationOverridden) return;
  const ZYRQuaternion& q = m_localRotation;
  if (w == q.w && x == q.x && y == q.y && z == q.z) return;
  m_localRotation = ZYRQuaternion(w, x, y, z);
  MarkTransformChanged();
}

void cNode::SetNodeScale(float x, float y, float z) {
  if (m_iNodeFlags & kScaleOverridden) return;
  if (x == m_localScale.x && y == m_localScale.y && z == m_localScale.z) return;
  m_localScale = ZYRVector(x, y, z);
  MarkTransformChanged();
}

void cNode::MoveLocalX(float amount) {
  ZYRVector v(amount, 0, 0);
  v.Mult(m_localRotation);
  SetNodePosition(m_localPosition.x + v.x, m_localPosition.y + v.y, m_localPosition.z + v.z);
}

void cNode::MoveLocalY(float amount) {
  ZYRVector v(0, amount, 0);
  v.Mult(m_localRotation);
  SetNodePosition(m_localPosition.x + v.x, m_localPosition.y + v.y, m_localPosition.z + v.z);
}

void cNode::MoveLocalZ(float amount) {
  ZYRVector v(0, 0, amount);
  v.Mult(m_localRotation);
  SetNodePosition(m_localPosition.x + v.x, m_localPosition.y + v.y, m_localPosition.z + v.z);
}

void cNode::RotateLocalX(float angle) {
  const ZYRQuaternion q = Hamilton(m_localRotation, AxisTurn(1, 0, 0, angle));
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::RotateLocalY(float angle) {
  const ZYRQuaternion q = Hamilton(m_localRotation, AxisTurn(0, 1, 0, angle));
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::RotateLocalZ(float angle) {
  const ZYRQuaternion q = Hamilton(m_localRotation, AxisTurn(0, 0, 1, angle));
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::RotateGlobalX(float angle) {
  const ZYRQuaternion q = Hamilton(AxisTurn(1, 0, 0, angle), m_localRotation);
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::RotateGlobalY(float angle) {
  const ZYRQuaternion q = Hamilton(AxisTurn(0, 1, 0, angle), m_localRotation);
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::RotateGlobalZ(float angle) {
  const ZYRQuaternion q = Hamilton(AxisTurn(0, 0, 1, angle), m_localRotation);
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::LookAt(float x, float y, float z, float roll) {
  const ZYRVector eye = GetWorldPosition();
  ZYRQuaternion q;
  q.LookAt(x - eye.x, y - eye.y, z - eye.z, roll);
  if (m_pParent) q = Hamilton(Conjugate(m_pParent->GetWorldRotation()), q);
  SetNodeRotation(q.w, q.x, q.y, q.z);
}

void cNode::OverrideWorldPosition(float x, float y, float z) {
  m_localPosition = m_worldPosition = ZYRVector(x, y, z);
  m_iNodeFlags |= kPositionOverridden;
  MarkTransformChanged();
}

void cNode::OverrideWorldRotation(float w, float x, float y, float z) {
  m_localRotation = m_worldRotation = ZYRQuaternion(w, x, y, z);
  m_iNodeFlags |= kRotationOverridden;
  MarkTransformChanged();
}

void cNode::OverrideWorldScale(float x, float y, float z) {
  m_localScale = m_worldScale = ZYRVector(x, y, z);
  m_iNodeFlags |= kScaleOverridden;
  MarkTransformChanged();
}

void cNode::RemoveOverride() {
  if (m_pParent) {
    cNode& p = *m_pParent;
    p.UpdateWorldTransform();
    const ZYRQuaternion inverse = Conjugate(p.m_worldRotation);
    m_localRotation = Hamilton(inverse, m_worldRotation);
    ZYRVector d(m_worldPosition.x - p.m_worldPosition.x, m_worldPosition.y - p.m_worldPosition.y,
                m_worldPosition.z - p.m_worldPosition.z);
    d.Mult(inverse);
    m_localPosition = ZYRVector(d.x / p.m_worldScale.x, d.y / p.m_worldScale.y, d.z / p.m_worldScale.z);
    m_localScale = ZYRVector(m_worldScale.x / p.m_worldScale.x, m_worldScale.y / p.m_worldScale.y,
                             m_worldScale.z / p.m_worldScale.z);
  } else {
    m_localPosition = m_worldPosition;
    m_localRotation = m_worldRotation;
    m_localScale = m_worldScale;
  }
  m_iNodeFlags &= ~uint32_t(kAllOverridden);
  MarkTransformChanged();
}

float cNode::GetLargestWorldScale() {
  const ZYRVector& s = GetWorldScale();
  return std::max(s.x, std::max(s.y, s.z));
}

SCALAR_LOADS void cNode::RefreshWorldTransform() {
  m_iNodeFlags &= ~uint32_t(kTransformStale);
  if ((m_iNodeFlags & kAllOverridden) == kAllOverridden) return;
  if (m_pParent) {
    cNode& p = *m_pParent;
    p.UpdateWorldTransform();
    if (!(m_iNodeFlags & kPositionOverridden)) {
      const ZYRVector d = RotateScaled(p.m_worldRotation, p.m_worldScale, m_localPosition);
      m_worldPosition = ZYRVector(p.m_worldPosition.x + d.x, p.m_worldPosition.y + d.y, p.m_worldPosition.z + d.z);
    }
    if (!(m_iNodeFlags & kRotationOverridden)) m_worldRotation = Hamilton(p.m_worldRotation, m_localRotation);
    if (!(m_iNodeFlags & kScaleOverridden))
      m_worldScale = ZYRVector(p.m_worldScale.x * m_localScale.x, p.m_worldScale.y * m_localScale.y,
                               p.m_worldScale.z * m_localScale.z);
  } else {
    if (!(m_iNodeFlags & kPositionOverridden)) m_worldPosition = m_localPosition;
    if (!(m_iNodeFlags & kRotationOverridden)) m_worldRotation = m_localRotation;
    if (!(m_iNodeFlags & kScaleOverridden)) m_worldScale = m_localScale;
  }
}

void cNode::ApplyTransformToChildren() {
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) {
    cNode& c = *m_children.GetItem(i);
    const ZYRVector d = RotateScaled(m_localRotation, m_localScale, c.m_localPosition);
    c.m_localPosition = ZYRVector(d.x + m_localPosition.x, d.y + m_localPosition.y, d.z + m_localPosition.z);
    c.m_localRotation = Hamilton(m_localRotation, c.m_localRotation);
    c.m_localScale = ZYRVector(c.m_localScale.x * m_localScale.x, c.m_localScale.y * m_localScale.y,
                               c.m_localScale.z * m_localScale.z);
    c.MarkTransformChanged();
  }
}

}  // namespace zyr
