// A place in the 3D scene: a transform relative to the parent, children, and a lazily refreshed
// world transform. A change marks the node and its subtree stale; the world values are rebuilt
// from the root down only when they are read. An outside driver may override world parts.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "core/zyrquaternion.h"
#include "core/zyrvector.h"

namespace zyr {

class cNode {
 public:
  enum NodeFlags : uint32_t {
    kTransformStale = 0x2,
    kPositionOverridden = 0x4,
    kRotationOverridden = 0x8,
    kScaleOverridden = 0x10,
    kAllOverridden = kPositionOverridden | kRotationOverridden | kScaleOverridden,
  };

  cNode() = default;
  // Detaches from the parent; the children become stale roots (they are not deleted).
  virtual ~cNode();
  cNode(const cNode&) = delete;
  cNode& operator=(const cNode&) = delete;

  // Told when the node's own transform or its parent changes, and on every descendant the
  // marking reaches.
  virtual void OnTransformChanged() {}
  virtual int GetNodeType() const { return 0; }

  // Takes the child from any former parent and appends it. Returns false, changing nothing, when
  // the child is this node or one of its ancestors (the tree would become a cycle).
  bool AddChild(cNode* child);
  // A node that is not a child: nothing. The last child fills the freed slot.
  void RemoveChild(cNode* child);
  void RemoveFromParent();
  // Forgets the parent without touching its child array, for an owner that drops all its
  // children at once.
  void ClearParent();
  // True when node is this node or lies above it.
  bool IsSelfOrAncestor(const cNode* node) const;

  void SetNodePosition(float x, float y, float z);
  void SetNodeRotation(float w, float x, float y, float z);
  void SetNodeScale(float x, float y, float z);
  // Moves along, or turns about, the node's own axes; the global turns use the parent's axes.
  void MoveLocalX(float amount);
  void MoveLocalY(float amount);
  void MoveLocalZ(float amount);
  void RotateLocalX(float angle);
  void RotateLocalY(float angle);
  void RotateLocalZ(float angle);
  void RotateGlobalX(float angle);
  void RotateGlobalY(float angle);
  void RotateGlobalZ(float angle);
  // Turns the node to face the world point, with roll in degrees.
  void LookAt(float x, float y, float z, float roll);

  // Set local and world part at once; the setters of that part are ignored until RemoveOverride.
  void OverrideWorldPosition(float x, float y, float z);
  void OverrideWorldRotation(float w, float x, float y, float z);
  void OverrideWorldScale(float x, float y, float z);
  // Turns the world values as they stand back into local ones and clears every override.
  void RemoveOverride();

  const ZYRVector& GetLocalPosition() const { return m_localPosition; }
  const ZYRQuaternion& GetLocalRotation() const { return m_localRotation; }
  const ZYRVector& GetLocalScale() const { return m_localScale; }
  // A root answers its local value; any other node refreshes first. Valid until the next change.
  const ZYRVector& GetWorldPosition() {
    if (!m_pParent) return m_localPosition;
    UpdateWorldTransform();
    return m_worldPosition;
  }
  const ZYRQuaternion& GetWorldRotation() {
    if (!m_pParent) return m_localRotation;
    UpdateWorldTransform();
    return m_worldRotation;
  }
  const ZYRVector& GetWorldScale() {
    if (!m_pParent) return m_localScale;
    UpdateWorldTransform();
    return m_worldScale;
  }
  // The largest magnitude of the world scale's components.
  float GetLargestWorldScale();
  void UpdateWorldTransform() {
    if (m_iNodeFlags & kTransformStale) RefreshWorldTransform();
  }

  // Composes this node's local transform into every child's, so that the node can be reset to the
  // identity with the children kept in place.
  void ApplyTransformToChildren();
  // One step of the stale marking: tells the node, then marks it and its subtree unless it
  // already is stale.
  void MarkTransformChanged();

  cNode* GetParent() const { return m_pParent; }
  uint32_t GetChildCount() const { return m_children.GetCount(); }
  cNode* GetChild(uint32_t index) const { return m_children.GetItem(index); }
  uint32_t GetNodeFlags() const { return m_iNodeFlags; }

 protected:
  // Recomputes the world values of a stale node, and first those of its stale ancestors.
  void RefreshWorldTransform();
  // Recomputes the world values from the parent's, which are current.
  void RefreshFromParent();

  ZYRVector m_localPosition{0, 0, 0};
  ZYRQuaternion m_localRotation{1, 0, 0, 0};
  ZYRVector m_localScale{1, 1, 1};
  ZYRVector m_worldPosition{0, 0, 0};
  ZYRQuaternion m_worldRotation{1, 0, 0, 0};
  ZYRVector m_worldScale{1, 1, 1};
  uint32_t m_iNodeFlags = 0;
  cArray<cNode> m_children{0};
  cNode* m_pParent = nullptr;

};

}  // namespace zyr
