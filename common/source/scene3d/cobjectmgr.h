// The 3D objects that take part in the frame: opaque objects drawn in the order they were listed,
// then the sky box, then transparent ones from the farthest to the nearest as seen from the
// camera. The manager owns its list nodes and sort array, never the objects or the sky box.
#pragma once

#include <cstdint>

#include "core/sortbykey.h"

namespace zyr {

class cNode;
class cObject3D;
class cSkyBox;

class cObjectMgr {
 public:
  // A node is in one of the two lists, and in its object's chain of nodes, through which the
  // object leaves the lists without a walk along them.
  struct Node {
    uint32_t kind;  // 1: a 3D object, the only kind
    uint32_t sortIndex;  // its entry in the sort array, when the last sort gave it one
    cObject3D* object;
    Node* next;
    Node* previous;
    Node* nextOfObject;  // the object's next node, when it was added more than once
  };

  cObjectMgr() = default;
  virtual ~cObjectMgr();
  cObjectMgr(const cObjectMgr&) = delete;
  cObjectMgr& operator=(const cObjectMgr&) = delete;

  // Per-frame update of every listed object, opaque list first.
  virtual void UpdateAll(float seconds);
  // Sorts, then draws the opaque objects, the sky box and the transparent ones far to near from
  // the current camera.
  virtual void DrawAll();
  virtual void DrawShadowCasters();

  // A transparent object goes to the head of the sorted list, any other to the opaque tail. No
  // check for duplicates. An object is listed by one manager at a time.
  void AddObject(cObject3D* object);
  // Frees every node of the object and neutralises its sort entries, so a draw in progress
  // skips it. The object's chain leads to its nodes: no list is walked.
  void RemoveObject(cObject3D* object);
  // Frees every node; the listed objects, which must still exist, forget theirs.
  void ClearAll();
  // The one sky box, drawn by every DrawAll; the manager does not own it.
  void SetSkyBox(cSkyBox* sky) { skyBox = sky; }
  cSkyBox* GetSkyBox() const { return skyBox; }

  // DrawAll with the camera's node as the eye, or none: without one no sort runs.
  void DrawFrom(cNode* camera);
  // Refiles objects whose transparency changed and fills the sort array; sorts when there is a
  // camera.
  void Sort(cNode* camera);

  const Node* GetOpaqueHead() const { return opaqueHead; }
  const Node* GetSortedHead() const { return sortedHead; }
  // The sort array: record i holds a key and a Node pointer (null once its object went).
  const SortRecord* GetSortArray() const { return sortArray; }
  uint32_t GetSortCount() const { return sortCount; }
  uint32_t GetObjectCount() const { return objectCount; }
  uint32_t GetRefiledCount() const { return refiledCount; }
  uint32_t GetDrawnCount() const { return drawnCount; }

 private:
  static constexpr uint32_t kNoSortEntry = 0xFFFFFFFFu;

  void AppendOpaque(Node* node);
  void PushSorted(Node* node);
  // Takes the node out of its list, keeping the heads and the opaque tail right.
  void Unlink(Node* node);
  // Unlinks every node of the list from node on whose object's transparency changed, appending
  // it to moved.
  void TakeChanged(Node* node, Node**& movedTail);

  Node* opaqueHead = nullptr;
  Node* opaqueTail = nullptr;
  Node* sortedHead = nullptr;
  SortRecord* sortArray = nullptr;
  uint32_t sortCount = 0;
  uint32_t sortCapacity = 0;
  uint32_t objectCount = 0;
  uint32_t refiledCount = 0;
  uint32_t drawnCount = 0;
  cSkyBox* skyBox = nullptr;
};

extern cObjectMgr objectMgr;

}  // namespace zyr
