/*
 * Keeps the listed 3D objects in two linked lists, opaque and transparent, and updates and draws
 * them from there. A frame's draw starts with Sort, which moves objects whose transparency changed
 * to the other end of the system, then fills an array with the transparent nodes keyed by distance
 * to the camera. DrawFrom walks the opaque list directly but takes the transparent objects from
 * that array. Nodes are also chained per object, and each remembers its array entry, so an object
 * can leave in the middle of a draw without a search.
 */
#include "scene3d/cobjectmgr.h"

#include <bit>
#include <initializer_list>

#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cskybox.h"

namespace zyr {

cObjectMgr objectMgr;

namespace {

void FreeList(cObjectMgr::Node* node) {
  while (node) {
    cObjectMgr::Node* next = node->next;
    delete node;
    node = next;
  }
}

// Ascending keys put the larger squared distance first; the float's order is kept in the bits.
uint32_t DistanceKey(float d2) {
  const uint32_t bits = std::bit_cast<uint32_t>(-d2);
  // Flipping the bits of a negative float makes larger magnitudes come first. A squared distance
  // of 4 becomes -4, 0xC0800000, and gives the key 0x3F7FFFFF; a distance of 1 gives 0x407FFFFF,
  // so the farther object sorts ahead.
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

}  // namespace

cObjectMgr::~cObjectMgr() {
  FreeList(opaqueHead);
  FreeList(sortedHead);
  delete[] sortArray;
}

void cObjectMgr::AppendOpaque(Node* node) {
  node->next = nullptr;
  node->previous = opaqueTail;
  if (opaqueTail)
    opaqueTail->next = node;
  else
    opaqueHead = node;
  opaqueTail = node;
}

void cObjectMgr::PushSorted(Node* node) {
  node->previous = nullptr;
  node->next = sortedHead;
  if (sortedHead) sortedHead->previous = node;
  sortedHead = node;
}

// A node without a predecessor is the head of its list, and comparing it with opaqueHead tells
// which one. The node's own links are left as they were.
void cObjectMgr::Unlink(Node* node) {
  if (node->previous)
    node->previous->next = node->next;
  else if (opaqueHead == node)
    opaqueHead = node->next;
  else
    sortedHead = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else if (opaqueTail == node)
    opaqueTail = node->previous;
}

void cObjectMgr::AddObject(cObject3D* object) {
  if (!object) return;
  Node* node = new Node{1, kNoSortEntry, object, nullptr, nullptr, object->managerNodes};
  object->managerNodes = node;
  object->flags |= cObject3D::kManaged;
  if (object->transparency != cObject3D::kOpaque)
    PushSorted(node);
  else
    AppendOpaque(node);
}

void cObjectMgr::RemoveObject(cObject3D* object) {
  if (!object) return;
  object->flags &= ~cObject3D::kManaged;
  for (Node* node = object->managerNodes; node;) {
    Node* nextOfObject = node->nextOfObject;
    Unlink(node);
    // sortIndex may date from an earlier sort, so the entry is cleared only if it is in range and
    // still holds this node. A node that was never sorted has the largest index and fails the
    // range test.
    if (node->sortIndex < sortCount && sortArray[node->sortIndex].item == node)
      sortArray[node->sortIndex] = SortRecord{0xFFFFFFFFu, nullptr};
    delete node;
    node = nextOfObject;
  }
  object->managerNodes = nullptr;
}

void cObjectMgr::ClearAll() {
  // This has to come before the lists are freed, because it reaches the objects through the nodes.
  for (Node* head : {opaqueHead, sortedHead})
    for (Node* node = head; node; node = node->next) node->object->managerNodes = nullptr;
  FreeList(opaqueHead);
  FreeList(sortedHead);
  opaqueHead = opaqueTail = sortedHead = nullptr;
  // With the count at zero the old records, which point to freed nodes, are out of reach. The
  // array itself is kept for the next sort.
  sortCount = 0;
}

void cObjectMgr::UpdateAll(float seconds) {
  for (Node* node = opaqueHead; node; node = node->next) node->object->Update(seconds);
  for (Node* node = sortedHead; node; node = node->next) node->object->Update(seconds);
}

void cObjectMgr::DrawShadowCasters() {
  for (Node* node = opaqueHead; node; node = node->next) node->object->DrawShadow();
  for (Node* node = sortedHead; node; node = node->next) node->object->DrawShadow();
}

// Counts the nodes it passes and takes out the changed ones. movedTail points at the last next
// pointer of the moved chain, so the calls for both lists build one chain in order.
void cObjectMgr::TakeChanged(Node* node, Node**& movedTail) {
  while (node) {
    Node* next = node->next;
    ++objectCount;
    if (node->object->TakeTransparencyChanged()) {
      Unlink(node);
      node->next = nullptr;
      *movedTail = node;
      movedTail = &node->next;
    }
    node = next;
  }
}

void cObjectMgr::Sort(cNode* camera) {
  objectCount = 0;
  Node* moved = nullptr;
  Node** movedTail = &moved;
  TakeChanged(opaqueHead, movedTail);
  TakeChanged(sortedHead, movedTail);

  refiledCount = 0;
  // Refiling waits until both lists have been walked, so a node moved from one to the other is not
  // visited and counted twice.
  while (moved) {
    Node* node = moved;
    moved = node->next;
    if (node->object->transparency != cObject3D::kOpaque)
      PushSorted(node);
    else
      AppendOpaque(node);
    ++refiledCount;
  }

  uint32_t n = 0;
  for (Node* node = sortedHead; node; node = node->next) ++n;
  // The array only grows, and its old contents need no copying because the records are all
  // rewritten below.
  if (sortCapacity < n) {
    delete[] sortArray;
    sortArray = new SortRecord[n];
    sortCapacity = n;
  }
  sortCount = n;
  const ZYRVector eye = camera ? camera->GetWorldPosition() : ZYRVector();
  uint32_t i = 0;
  for (Node* node = sortedHead; node; node = node->next, ++i) {
    uint32_t key = 0;
    if (camera) {
      const ZYRVector& p = node->object->GetWorldPosition();
      const float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
      key = DistanceKey(dx * dx + dy * dy + dz * dz);
    }
    sortArray[i] = SortRecord{key, node};
  }
  if (camera) SortByKey(sortArray, sortCount);
  // The indices are written after sorting because the sort moves the records; RemoveObject relies
  // on them to find a node's entry.
  for (i = 0; i < sortCount; ++i) static_cast<Node*>(sortArray[i].item)->sortIndex = i;
}

void cObjectMgr::DrawAll() { DrawFrom(GetCurrentCamera()); }

void cObjectMgr::DrawFrom(cNode* camera) {
  Sort(camera);
  drawnCount = 0;
  for (Node* node = opaqueHead; node; node = node->next) {
    node->object->Draw();
    ++drawnCount;
  }
  if (skyBox) skyBox->Draw();
  for (uint32_t i = 0; i < sortCount; ++i) {
    const Node* node = static_cast<const Node*>(sortArray[i].item);
    // RemoveObject empties an entry when an object goes during this loop, for example from another
    // object's Draw.
    if (!node) continue;
    node->object->Draw();
    ++drawnCount;
  }
}

}  // namespace zyr
