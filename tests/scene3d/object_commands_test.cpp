// The 3D object commands: transforms through IDs, creation forms and their reports, copies,
// deletion and the issued IDs.
#include <gtest/gtest.h>

#include "core/registries.h"
#include "object_fixture.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobjectmgr.h"

namespace {

using scene3dtest::Objects;

// The first ID handed out while no objects exist. The messages below spell out 100001 and 100002,
// so those tests rely on numbering that starts afresh.
constexpr uint32_t kFirstID = 100001;

// One object goes through all the steps, so each block builds on the position and rotation left by
// the one before.
TEST_F(Objects, TransformCommands) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectRotation(id, 0, 90, 0);
  // A turn by 90 degrees about y is the quaternion w = cos 45 = 0.7071, y = sin 45 = 0.7071.
  EXPECT_NEAR(zyr::GetObjectQuatW(id), 0.7071f, 1e-4);
  EXPECT_NEAR(zyr::GetObjectQuatX(id), 0, 1e-6);
  EXPECT_NEAR(zyr::GetObjectQuatY(id), 0.7071f, 1e-4);
  EXPECT_NEAR(zyr::GetObjectQuatZ(id), 0, 1e-6);
  EXPECT_NEAR(zyr::GetObjectAngleY(id), 90, 1e-3);

  // The identity quaternion clears the turn, so the local commands below start from the world's
  // axes.
  zyr::SetObjectRotationQuat(id, 1, 0, 0, 0);
  zyr::RotateObjectLocalY(id, 90);
  // After the turn the object's own x axis points along world -z, so a step of 1 ends at z = -1
  // with x still 0.
  zyr::MoveObjectLocalX(id, 1);
  EXPECT_NEAR(zyr::GetObjectX(id), 0, 1e-6);
  EXPECT_NEAR(zyr::GetObjectZ(id), -1, 1e-6);

  zyr::SetObjectRotation(id, 0, -90, 0);
  // Angles are not handed back as they were set: -90 is read as 270.
  EXPECT_NEAR(zyr::GetObjectAngleY(id), 270, 1e-3);

  // Fixed to a parent: local numbers stay, world ones include the parent.
  const uint32_t parent = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectPosition(parent, 10, 0, 0);
  zyr::SetObjectScale(parent, 2, 2, 2);
  zyr::SetObjectRotation(id, 0, 0, 0);
  zyr::SetObjectPosition(id, 1, 0, 0);
  zyr::FixObjectToObject(id, parent);
  EXPECT_EQ(zyr::GetObjectX(id), 1);
  // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12.
  EXPECT_EQ(zyr::GetObjectWorldX(id), 12);
  // Parent 0 releases the object. Its local position is kept as it is, so the world x falls from
  // 12 back to 1.
  zyr::FixObjectToObject(id, 0);
  EXPECT_EQ(zyr::GetObjectWorldX(id), 1);
  zyr::FixObjectToObject(id, 0);  // no parent: nothing, no report
  // The target is straight above the object at (1, 0, 0), so its z axis must swing up to y, a turn
  // of -90 degrees about x.
  zyr::SetObjectLookAt(id, 1, 10, 0, 0);
  EXPECT_NEAR(zyr::GetObjectWorldAngleX(id), -90, 1e-3);
  EXPECT_EQ(zyr::GetObjectNumChildren(id), 0u);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, FixingChecksInOrderAndRefusesCycles) {
  const uint32_t a = zyr::CreateObjectBox(1, 1, 1), b = zyr::CreateObjectBox(1, 1, 1);
  zyr::FixObjectToObject(b, a);
  struct Case {
    // The IDs are passed in because these lambdas become plain function pointers and so cannot
    // capture a and b.
    void (*run)(uint32_t a, uint32_t b);
    const char* message;
  };
  // With both IDs missing, 7 and 8, the report names the object to be fixed, so that one is
  // checked first. b already hangs on a, so fixing a to b would close a loop, and a walk up the
  // parents would never end.
  const Case cases[] = {
      {[](uint32_t, uint32_t b) { zyr::FixObjectToObject(7, b); }, "Failed to fix object 7 - object does not exist"},
      {[](uint32_t a, uint32_t) { zyr::FixObjectToObject(a, 8); }, "Failed to fix to object 8 - object does not exist"},
      {[](uint32_t a, uint32_t) { zyr::FixObjectToObject(a, a); },
       "Failed to fix object 100001 to object 100001 - an object cannot be fixed to itself or its descendants"},
      {[](uint32_t a, uint32_t b) { zyr::FixObjectToObject(a, b); },
       "Failed to fix object 100001 to object 100002 - an object cannot be fixed to itself or its descendants"},
      {[](uint32_t, uint32_t) { zyr::FixObjectToBone(7, 8, 0); }, "Failed to fix object 7 - object does not exist"},
      {[](uint32_t a, uint32_t) { zyr::FixObjectToBone(a, 8, 0); },
       "Failed to fix to object 8 - object does not exist"},
      {[](uint32_t a, uint32_t b) { zyr::FixObjectToBone(a, b, 0); },
       "Failed to fix to bone of object 100002 - object does not have any bones"},
  };
  for (const Case& c : cases) {
    c.run(a, b);
    // Taking the messages empties them, so each case is compared with its own single report.
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // The refused calls must leave the links untouched: a has no parent and b still hangs on a.
  EXPECT_EQ(zyr::GetObjectPtr(a)->GetParent(), nullptr);
  EXPECT_EQ(zyr::GetObjectPtr(b)->GetParent(), zyr::GetObjectPtr(a));
}

TEST_F(Objects, MissingObjectsAreReported) {
  struct Case {
    void (*run)();
    const char* message;
  };
  // No object 5 exists here. Getters report it and still answer 0, and a local move is reported in
  // the words of SetObjectPosition. CloneObject answers the ID it would have used even though it
  // made no object, so a nonzero answer is no proof of success.
  const Case cases[] = {
      {[] { zyr::SetObjectPosition(5, 0, 0, 0); }, "Failed to set position for object 5 - object does not exist"},
      {[] { zyr::SetObjectScale(5, 1, 1, 1); }, "Failed to set scale for object 5 - object does not exist"},
      {[] { zyr::SetObjectScalePermanent(5, 1, 1, 1); },
       "Failed to set permanent scale for object 5 - object does not exist"},
      {[] { zyr::SetObjectLookAt(5, 0, 0, 0, 0); }, "Failed to set look at for object 5 - object does not exist"},
      {[] { zyr::MoveObjectLocalZ(5, 1); }, "Failed to set position for object 5 - object does not exist"},
      {[] { zyr::FixObjectPivot(5); }, "Failed to fix pivot for object 5 - object does not exist"},
      {[] { EXPECT_EQ(zyr::GetObjectWorldY(5), 0); }, "Failed to get position for object 5 - object does not exist"},
      {[] { EXPECT_EQ(zyr::GetObjectAngleZ(5), 0); }, "Failed to get rotation for object 5 - object does not exist"},
      {[] { EXPECT_EQ(zyr::GetObjectNumChildren(5), 0u); },
       "Failed to get num children for object 5 - object does not exist"},
      {[] { EXPECT_EQ(zyr::GetObjectChildID(5, 1), 0u); }, "Failed to get child for object 5 - object does not exist"},
      {[] { zyr::DrawObject(5); }, "Failed to draw object 5 - object does not exist"},
      {[] { EXPECT_EQ(zyr::CloneObject(5), kFirstID); }, "Failed to clone object 5 - object does not exist"},
      {[] { zyr::InstanceObject(9, 5); }, "Failed to instance object 5 - object does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // The sphere gets 100001, the very ID the failed clone answered, so the failure did not use it
  // up.
  const uint32_t id = zyr::CreateObjectSphere(1, 4, 4);
  zyr::GetObjectChildID(id, 0);
  EXPECT_EQ(TakeMessages(), Line("Failed to get child for object 100001 - child index 0 is out of range"));
  // The failed InstanceObject call left nothing behind under the ID it was given.
  EXPECT_EQ(zyr::GetObjectExists(9), 0);
  // Deleting is the exception among the commands here: a missing object is passed over without a
  // report.
  zyr::DeleteObject(5);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, CreationFormsAndTheirReports) {
  // Takes ID 50, so that the cases below can run into an ID in use and also have a source with
  // exactly one mesh.
  zyr::CreateObjectSphere(50, 1, 4, 4);
  struct Case {
    void (*run)();
    const char* message;
  };
  // Where a call has two faults, the one reported shows the order of the checks: ID 50 with h.png
  // is refused for the file name, while h.RAW passes that check in capitals and then fails on the
  // ID. The height map cases end before a file is read, so the named files need not exist.
  const Case cases[] = {
      {[] { zyr::CreateObjectBox(0, 1, 1, 1); }, "Failed to create object 0, ID must be greater than 0"},
      {[] { zyr::CreateObjectBox(50, 1, 1, 1); }, "Failed to create box object 50 - ID already exists"},
      {[] { zyr::CreateObjectCone(50, 1, 1, 8); }, "Failed to create cone object 50 - ID already exists"},
      {[] { zyr::CreateObjectQuad(50); }, "Failed to create quad object 50 - ID already exists"},
      {[] { zyr::CreateObjectFromHeightMap(50, "h.png", 1, 1, 1, 0, 1); },
       "Failed to create object 50 from height map - ID already exists"},
      {[] { zyr::CreateObjectFromRawHeightMap(0, "h.raw", 1, 1, 1, 0, 1, 2, 2); },
       "Failed to create object 0, ID must be greater than 0"},
      {[] { zyr::CreateObjectFromRawHeightMap(50, "h.png", 1, 1, 1, 0, 1, 2, 2); },
       "Failed to CreateObjectFromRawHeightMap - raw heightmaps files must be called .raw or .dat"},
      {[] { EXPECT_EQ(zyr::CreateObjectFromRawHeightMap("h.png", 1, 1, 1, 0, 1, 2, 2), 0u); },
       "Failed to CreateObjectFromRawHeightMap - raw heightmaps files must be called .raw or .dat"},
      {[] { EXPECT_EQ(zyr::CreateObjectFromRawHeightMap("heights", 1, 1, 1, 0, 1, 2, 2), 0u); },
       "Failed to CreateObjectFromRawHeightMap - raw heightmaps files must be called .raw or .dat"},
      {[] { zyr::CreateObjectFromRawHeightMap(50, "h.RAW", 1, 1, 1, 0, 1, 2, 2); },
       "Failed to create object 50 from height map - ID already exists"},
      {[] { zyr::CreateObjectFromObjectMesh(50, 50, 1); },
       "Failed to create object 50 from mesh - ID already exists"},
      {[] { zyr::CreateObjectFromObjectMesh(60, 70, 1); },
       "Failed to create object from mesh object 70 - object does not exist"},
      {[] { zyr::CreateObjectFromObjectMesh(60, 50, 0); },
       "Failed to create object from mesh 60 - mesh index is out of range"},
      {[] { zyr::CreateObjectFromObjectMesh(60, 50, 2); },
       "Failed to create object from mesh 60 - mesh index is out of range"},
      {[] { zyr::CloneObject(50, 50); }, "Failed to clone object 50 - ID already exists"},
      {[] { zyr::InstanceObject(0, 50); }, "Failed to instance object 0 - ID must be greater than 0"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // Neither the missing source nor the two bad mesh indexes may leave a half-made object 60
  // behind.
  EXPECT_EQ(zyr::GetObjectExists(60), 0);
  EXPECT_EQ(zyr::GetObjectExists(0), 0);

  // The command counts meshes from 1, which is why 0 and 2 were refused for a sphere with one
  // mesh. GetMesh below counts from 0, so both mean the same mesh.
  zyr::CreateObjectFromObjectMesh(60, 50, 1);
  zyr::cObject3D* copy = zyr::GetObjectPtr(60);
  ASSERT_NE(copy, nullptr);
  // Doubles the copy's vertices in place. The source keeps its half-width of 0.5 while the copy
  // grows to 1, so the two share no vertex data.
  copy->GetMesh(0)->ScaleVertices(2, 2, 2, true);
  EXPECT_NEAR(zyr::GetObjectPtr(50)->GetSizeMaxX(), 0.5f, 1e-3);
  EXPECT_NEAR(copy->GetSizeMaxX(), 1, 1e-3);
  EXPECT_EQ(copy->objID, 60u);
}

TEST_F(Objects, QuadsAreDrawnOnlyByDrawObject) {
  const uint32_t quad = zyr::CreateObjectQuad();
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  EXPECT_EQ(zyr::GetObjectPtr(quad)->flags & zyr::cObject3D::kManaged, 0u);
  EXPECT_NE(zyr::GetObjectPtr(box)->flags & zyr::cObject3D::kManaged, 0u);
  // The quad was made first, yet the box is the list's head and sole entry: an object without
  // kManaged is not listed.
  const zyr::cObjectMgr::Node* listed = zyr::objectMgr.GetOpaqueHead();
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->object->objID, box);
  EXPECT_EQ(listed->next, nullptr);
  zyr::DrawObject(quad);
  zyr::DeleteObject(quad);
  // The second call finds no object and stays silent.
  zyr::DeleteObject(quad);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, CopiesDeletionAndIssuedIDs) {
  const uint32_t source = zyr::CreateObjectBox(1, 1, 1);
  EXPECT_EQ(source, kFirstID);
  const uint32_t clone = zyr::CloneObject(source), instance = zyr::InstanceObject(source);
  EXPECT_EQ(zyr::GetObjectPtr(instance)->instanceSource, zyr::GetObjectPtr(source));
  EXPECT_EQ(zyr::GetObjectPtr(clone)->instanceSource, nullptr);
  // New objects join the end of the list, so the third one made, the instance, is two steps from
  // the head.
  EXPECT_EQ(zyr::objectMgr.GetOpaqueHead()->next->next->object->objID, instance);

  // Children loaded with a model: DeleteObjectWithChildren takes them, DeleteObjectTree theirs too.
  const uint32_t child = zyr::CreateObjectBox(1, 1, 1), grandChild = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t fixed = zyr::CreateObjectBox(1, 1, 1);
  // The list of child IDs is separate from the parent link set by FixObjectToObject. Deletion with
  // children follows the list, not the link.
  zyr::GetObjectPtr(source)->AddChildObjectID(child);
  zyr::GetObjectPtr(source)->AddChildObjectID(12345);  // gone already: passed over
  zyr::GetObjectPtr(child)->AddChildObjectID(grandChild);
  zyr::FixObjectToObject(fixed, source);
  zyr::DeleteObjectTree(source);
  EXPECT_EQ(zyr::GetObjectExists(source), 0);
  EXPECT_EQ(zyr::GetObjectExists(child), 0);
  EXPECT_EQ(zyr::GetObjectExists(grandChild), 0);
  // The fixed object was merely attached, so it outlives the tree and loses its parent pointer.
  // The instance's source pointer is cleared likewise, since both would otherwise point at freed
  // memory.
  EXPECT_EQ(zyr::GetObjectPtr(fixed)->GetParent(), nullptr);
  EXPECT_EQ(zyr::GetObjectPtr(instance)->instanceSource, nullptr);

  // Once its ID is in the clone's list, the same object is deleted along with the clone.
  zyr::GetObjectPtr(clone)->AddChildObjectID(fixed);
  zyr::DeleteObjectWithChildren(clone);
  EXPECT_EQ(zyr::GetObjectExists(fixed), 0);
  EXPECT_EQ(zyr::GetObjectExists(instance), 1);

  zyr::DeleteAllObjects();
  EXPECT_EQ(zyr::objectMgr.GetOpaqueHead(), nullptr);
  EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::cObject3D::GetFirstObject(), nullptr);
  // With the registry empty the issued IDs start again at 100001, so an ID kept from before may
  // now name a different object.
  EXPECT_EQ(zyr::CreateObjectPlane(1, 1), kFirstID);
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
