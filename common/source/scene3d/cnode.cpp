#include "scene3d/cnode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zyr {

namespace {

// Four floats in one register: a vector in lanes x, y, z (lane 3 unused) or a quaternion in lanes
// w, x, y, z. The refresh composes whole parts at once rather than float by float.
using Float4 = float __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

// Loads as wide as the stores of a ZYRVector (8 + 4 bytes) and of a ZYRQuaternion (16 bytes): a
// child's refresh then takes its parent's values straight from the stores the parent's refresh
// has just made, instead of waiting for them to reach the cache.
Float4 Load(const ZYRVector& v) {
  Float2 xy;
  std::memcpy(&xy, &v.x, sizeof xy);
  return __builtin_shufflevector(xy, Float2{v.z, 0}, 0, 1, 2, 3);
}
Float4 Load(const ZYRQuaternion& q) {
  Float4 r;
  std::memcpy(&r, &q.w, sizeof r);
  return r;
}

Float4 Cross(Float4 a, Float4 b) {
  const Float4 ayzx = __builtin_shufflevector(a, a, 1, 2, 0, 3), azxy = __builtin_shufflevector(a, a, 2, 0, 1, 3);
  const Float4 byzx = __builtin_shufflevector(b, b, 1, 2, 0, 3), bzxy = __builtin_shufflevector(b, b, 2, 0, 1, 3);
  return ayzx * bzxy - azxy * byzx;
}

// rotate(q, v) = v + w t + u x t with u the vector part of q and t = 2 u x v, the steps of
// ZYRVector::Mult.
Float4 Rotate(Float4 q, Float4 v) {
  const Float4 u = __builtin_shufflevector(q, q, 1, 2, 3, 0);
  const Float4 w = __builtin_shufflevector(q, q, 0, 0, 0, 0);
  const Float4 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

// a ∘ b. Each lane sums its terms in the order Hamilton() does, so the results agree to the bit.
Float4 Product(Float4 a, Float4 b) {
  const Float4 bx = __builtin_shufflevector(b, b, 1, 0, 3, 2) * Float4{-1, 1, -1, 1};
  const Float4 by = __builtin_shufflevector(b, b, 2, 3, 0, 1) * Float4{-1, 1, 1, -1};
  const Float4 bz = __builtin_shufflevector(b, b, 3, 2, 1, 0) * Float4{-1, -1, 1, 1};
  return a[0] * b + a[1] * bx + a[2] * by + a[3] * bz;
}

struct Transform {
  ZYRVector position;
  ZYRQuaternion rotation;
  ZYRVector scale;
};

// A transform relative to a frame, turned into one relative to the frame's parent: frame position
// + rotate(frame rotation, frame scale * position), frame rotation ∘ rotation, frame scale * scale.
Transform Compose(const ZYRVector& framePosition, const ZYRQuaternion& frameRotation, const ZYRVector& frameScale,
                  const ZYRVector& position, const ZYRQuaternion& rotation, const ZYRVector& scale) {
  const Float4 q = Load(frameRotation), s = Load(frameScale);
  const Float4 p = Load(framePosition) + Rotate(q, s * Load(position));
  const Float4 r = Product(q, Load(rotation));
  const Float4 k = s * Load(scale);
  return {ZYRVector(p[0], p[1], p[2]), ZYRQuaternion(r[0], r[1], r[2], r[3]), ZYRVector(k[0], k[1], k[2])};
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
  // A mirrored (negative) axis stretches as far as a positive one.
  const ZYRVector& s = GetWorldScale();
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void cNode::RefreshWorldTransform() {
  // Stale ancestors are refreshed from the top down in a loop, not by recursion, so that a deep
  // chain costs no stack. Staleness reaches every descendant: they form one unbroken run upward.
  if (m_pParent && (m_pParent->m_iNodeFlags & kTransformStale)) {
    static std::vector<cNode*> staleAncestors;  // main thread only; kept for its memory
    for (cNode* n = m_pParent; n && (n->m_iNodeFlags & kTransformStale); n = n->m_pParent) staleAncestors.push_back(n);
    for (; !staleAncestors.empty(); staleAncestors.pop_back()) staleAncestors.back()->RefreshFromParent();
  }
  RefreshFromParent();
}

void cNode::RefreshFromParent() {
  m_iNodeFlags &= ~uint32_t(kTransformStale);
  const uint32_t overridden = m_iNodeFlags & kAllOverridden;
  if (overridden == kAllOverridden) return;
  Transform world{m_localPosition, m_localRotation, m_localScale};
  if (m_pParent) {
    const cNode& p = *m_pParent;
    world = Compose(p.m_worldPosition, p.m_worldRotation, p.m_worldScale, m_localPosition, m_localRotation,
                    m_localScale);
  }
  if (!(overridden & kPositionOverridden)) m_worldPosition = world.position;
  if (!(overridden & kRotationOverridden)) m_worldRotation = world.rotation;
  if (!(overridden & kScaleOverridden)) m_worldScale = world.scale;
}

void cNode::ApplyTransformToChildren() {
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) {
    cNode& c = *m_children.GetItem(i);
    const Transform t = Compose(m_localPosition, m_localRotation, m_localScale, c.m_localPosition,
                                c.m_localRotation, c.m_localScale);
    c.m_localPosition = t.position;
    c.m_localRotation = t.rotation;
    c.m_localScale = t.scale;
    c.MarkTransformChanged();
  }
}

}  // namespace zyr
