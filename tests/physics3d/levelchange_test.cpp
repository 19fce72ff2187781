// What a 3D object's physics does when the object goes: its body, controller and rag doll go with
// it, so that an object that later gets the same ID is not moved, deleted or refused by them, and
// deleting them afterwards is silent; what the object's physics holds of other objects (capsules)
// lets go of them when they go first.
#include <functional>
#include <string>
#include <vector>

#include "physics3d/charactercontroller3d.h"
#include "physics3d/ragdoll3d.h"
#include "ragdoll_model.h"

namespace physics3dtest {
namespace {

class LevelChange : public RagDollModel {
 protected:
  void SetUp() override { zyr::Create3DPhysicsWorld(40); }

  // A mesh floor whose top is at y 0.
  static uint32_t Floor() { return BoxWithBody(4000, 20, 4000, zyr::Create3DPhysicsStaticBody, -10); }
  static uint32_t Character(float x, float z, uint32_t chosenID = 0) {
    const uint32_t id = Box(chosenID, 20, 60, 20);
    zyr::SetObjectPosition(id, x, 40, z);
    zyr::Create3DPhysicsCharacterController(id, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), 0.5f);
    return id;
  }
  static uint32_t Crate(const btVector3& at) {
    const uint32_t id = zyr::CreateObjectBox(20, 20, 20);
    zyr::SetObjectPosition(id, at.x(), at.y(), at.z());
    zyr::Create3DPhysicsDynamicBody(id);
    return id;
  }
  static btVector3 Position(uint32_t id) { return {zyr::GetObjectX(id), zyr::GetObjectY(id), zyr::GetObjectZ(id)}; }
  static btVector3 Centre(uint32_t hero) {
    return zyr::characterControllers3D.GetItem(hero)->GetGhost()->getWorldTransform().getOrigin() * 40;
  }
  // Where the next level's boxes rest on the floor, away from where the old level's items were.
  static btVector3 BoxPlace(int i) { return {200 + 40.0f * float(i), 10, 300}; }
  void Step(int frames) { Frames(frames, 1.0 / 60); }
};

TEST_F(LevelChange, TheNextLevelAfterDeleteAllObjectsKeepsNothingOfTheOld) {
  // The first level: a floor, an enemy and the hero walking, a rag doll, three crates falling.
  Floor();
  const uint32_t enemy = Character(100, 100);
  const uint32_t hero = Character(0, 0);
  const uint32_t doll = SkinnedModel();
  BuildTwoBoneDoll(doll, 10);
  zyr::Finalize3DPhysicsRagDoll();
  for (int i = 0; i < 3; ++i) Crate(btVector3(0, 200 + 40.0f * float(i), 50));
  zyr::Move3DPhysicsCharacterController(hero, 1, 100);
  zyr::Move3DPhysicsCharacterController(enemy, 2, 100);
  Step(30);
  ASSERT_EQ(TakeMessages(), "");

  zyr::DeleteAllObjects();
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);

  // The next level's IDs start again: the new hero gets the old enemy's, the boxes those of the old
  // hero, its capsules, the rag doll, its capsules and the crates.
  Floor();
  const uint32_t newHero = Character(-300, -300);
  EXPECT_EQ(newHero, enemy);
  EXPECT_EQ(TakeMessages(), "");
  EXPECT_EQ(zyr::Get3DPhysicsCharacterControllerExists(newHero), 1);
  std::vector<uint32_t> boxes;
  for (int i = 0; i < 12; ++i) boxes.push_back(Crate(BoxPlace(i)));
  EXPECT_EQ(boxes.front(), hero);
  EXPECT_EQ(TakeMessages(), "");
  const uint32_t newDoll = SkinnedModel();
  BuildTwoBoneDoll(newDoll, 10);
  zyr::Finalize3DPhysicsRagDoll();
  EXPECT_EQ(TakeMessages(), "");

  Step(60);
  EXPECT_EQ(TakeMessages(), "");
  // The new hero stays where it was put, on the floor.
  EXPECT_NEAR((Centre(newHero) - btVector3(-300, 30, -300)).length(), 0, 1);
  for (size_t i = 0; i < boxes.size(); ++i)
    EXPECT_NEAR((Position(boxes[i]) - BoxPlace(int(i))).length(), 0, 1) << "box " << i;

  // The game lets go of the old level's controller and rag doll: nothing of the new level goes.
  const int objects = int(zyr::object3DRegistry.GetItemCount());
  zyr::Delete3DPhysicsCharacterController(hero);
  zyr::Delete3DPhysicsRagdoll(doll);
  EXPECT_EQ(TakeMessages(), "");
  EXPECT_EQ(int(zyr::object3DRegistry.GetItemCount()), objects);
  EXPECT_EQ(zyr::Get3DPhysicsCharacterControllerExists(newHero), 1);
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(newDoll), 1);

  // The world's deletion takes the new controller's and rag doll's capsules (2 each), no more.
  zyr::Delete3DPhysicsWorld();
  EXPECT_EQ(int(zyr::object3DRegistry.GetItemCount()), objects - 4);
  for (const uint32_t id : boxes) EXPECT_EQ(zyr::GetObjectExists(id), 1) << id;
  EXPECT_EQ(zyr::GetObjectExists(newHero), 1);
  EXPECT_EQ(zyr::GetObjectExists(newDoll), 1);
}

// After a plain DeleteObject the registry may issue the ID again, here by name: the new object is
// not moved by what the old one had, nor refused a controller, nor deleted with the world.
TEST_F(LevelChange, AnIDIssuedAgainAfterDeleteObjectMeetsNothingOfTheOld) {
  struct Level {
    uint32_t crate, hero, capsule, dollCapsule;
  };
  const struct {
    const char* name;
    uint32_t Level::*deleted;
  } cases[] = {
      {"a crate's body", &Level::crate},
      {"the hero's controller", &Level::hero},
      {"a controller's capsule", &Level::capsule},
      {"a rag doll's capsule", &Level::dollCapsule},
  };
  for (const auto& c : cases) {
    Level level;
    Floor();
    level.crate = Crate(btVector3(0, 100, 50));
    level.hero = Character(0, 0);
    level.capsule = uint32_t(zyr::characterControllers3D.GetItem(level.hero)->GetStandingObjectID());
    const uint32_t doll = SkinnedModel();
    BuildTwoBoneDoll(doll, 10);
    zyr::Finalize3DPhysicsRagDoll();
    level.dollCapsule = uint32_t(zyr::ragDolls3D.GetItem(doll)->GetBone(0)->GetCapsuleObjectID());
    zyr::Move3DPhysicsCharacterController(level.hero, 1, 100);
    Step(20);

    const uint32_t id = level.*c.deleted;
    zyr::DeleteObject(id);
    zyr::CreateObjectBox(id, 20, 20, 20);
    zyr::SetObjectPosition(id, 300, 10, 300);
    Step(30);
    EXPECT_NEAR((Position(id) - btVector3(300, 10, 300)).length(), 0, 1e-3) << c.name;
    zyr::Create3DPhysicsCharacterController(id, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), 0.5f);
    Step(30);
    EXPECT_EQ(TakeMessages(), "") << c.name;
    EXPECT_NEAR((Position(id) - btVector3(300, 10, 300)).length(), 0, 1) << c.name;
    zyr::Reset3DPhysicsWorld();
    EXPECT_EQ(zyr::GetObjectExists(id), 1) << c.name;
    zyr::DeleteAllObjects();
  }
}

// A controller or rag doll made on another's capsule object goes once, whichever goes first: its
// owner's capsule deletes it, and a teardown that deletes it first leaves nothing for the capsule.
// The owner's ID decides which the registries visit first: 1000 comes after its capsule's item,
// an issued ID before it.
TEST_F(LevelChange, AnItemOnAnothersCapsuleGoesOnceInEveryTeardown) {
  struct Level {
    uint32_t owner, capsule;
  };
  const auto controllerCapsule = [](uint32_t id) {
    const uint32_t hero = Character(0, 0, id);
    return Level{hero, uint32_t(zyr::characterControllers3D.GetItem(hero)->GetStandingObjectID())};
  };
  const auto ragDollCapsule = [](uint32_t id) {
    const uint32_t doll = SkinnedModel(id);
    BuildTwoBoneDoll(doll, 10);
    zyr::Finalize3DPhysicsRagDoll();
    return Level{doll, uint32_t(zyr::ragDolls3D.GetItem(doll)->GetBone(0)->GetCapsuleObjectID())};
  };
  const auto controllerOn = [](uint32_t id) {
    zyr::Create3DPhysicsCharacterController(id, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), 0.5f);
  };
  const auto ragDollOn = [](uint32_t id) {
    zyr::Create3DPhysicsRagDoll(id, 10);
    zyr::Finalize3DPhysicsRagDoll();
  };
  const struct {
    const char* name;
    std::function<Level(uint32_t)> build;
    std::function<void(uint32_t)> addOn;
  } builds[] = {
      {"a controller on a controller's capsule", controllerCapsule, controllerOn},
      {"a rag doll on a rag doll's capsule", ragDollCapsule, ragDollOn},
      {"a controller on a rag doll's capsule", ragDollCapsule, controllerOn},
      {"a rag doll on a controller's capsule", controllerCapsule, ragDollOn},
  };
  const struct {
    const char* name;
    void (*tearDown)(uint32_t owner);
    uint32_t objectsLeft;  // the owner stays when only the physics goes
  } teardowns[] = {
      {"DeleteAllObjects", [](uint32_t) { zyr::DeleteAllObjects(); }, 0},
      {"Delete3DPhysicsWorld", [](uint32_t) { zyr::Delete3DPhysicsWorld(); }, 1},
      {"Reset3DPhysicsWorld", [](uint32_t) { zyr::Reset3DPhysicsWorld(); }, 1},
      {"DeleteObject of the owner", [](uint32_t owner) { zyr::DeleteObject(owner); }, 0},
  };
  for (const uint32_t ownerID : {1000u, 0u}) {
    for (const auto& b : builds) {
      for (const auto& t : teardowns) {
        SCOPED_TRACE(std::string(b.name) + ", " + t.name + (ownerID ? ", owner 1000" : ", issued owner"));
        if (!zyr::Has3DPhysicsWorld()) zyr::Create3DPhysicsWorld(40);
        const Level level = b.build(ownerID);
        b.addOn(level.capsule);
        ASSERT_EQ(TakeMessages(), "");
        Step(2);
        t.tearDown(level.owner);
        EXPECT_EQ(TakeMessages(), "");
        EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), t.objectsLeft);
        EXPECT_EQ(zyr::characterControllers3D.GetItemCount(), 0u);
        EXPECT_EQ(zyr::ragDolls3D.GetItemCount(), 0u);
        EXPECT_EQ(zyr::rigidBodies3D.GetItemCount(), 0u);
        if (zyr::Has3DPhysicsWorld()) {
          EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
        }
        zyr::DeleteAllObjects();
      }
    }
  }
}

}  // namespace
}  // namespace physics3dtest
