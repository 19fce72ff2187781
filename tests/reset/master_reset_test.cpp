// The master reset on the recording renderer: a scene built through every subsystem's commands
// goes, every setting returns to what start-up gave, and what the reset leaves alone stays.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../core/startup_shell_fixture.h"
#include "box2d/box2d.h"
#include "core/registries.h"
#include "files/filepaths.h"
#include "frame/display.h"
#include "physics2d/physicssettings.h"
#include "physics2d/physicsworld2d.h"
#include "physics2d/physicswalls.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "text/ctext.h"
#include "text/printtext.h"
#include "support/take_text.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using zyrtest::Take;

// BuildScene loads this font and makes it the print font, so the reset has to remove a font that
// is in use.
constexpr char kFont[] = "raw:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives a test a 640 by 480 window with the engine started in it. Errors and warnings go into one
// list, so a test can build a scene, reset, and then demand that the list is empty.
class MasterReset : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
    zyr::InitGraphics(window, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    // A plain function pointer takes a lambda without captures, which is why the list is reached
    // through a static function and not through a member.
    zyr::SetErrorCallback([](const char* text) { errors().push_back(text); });
    zyr::SetWarningCallback([](const char* text) { errors().push_back(text); });
    // The list is static and outlives a single test, so what an earlier test or the start-up left
    // in it is dropped here.
    errors().clear();
  }
  // Undoes SetUp in reverse. The callbacks go first, so messages from the clean-up itself don't
  // reach the list.
  void TearDown() override {
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
    zyr::CleanUp();
    ShellTest::TearDown();
  }

  static std::vector<std::string>& errors() {
    static std::vector<std::string> reported;
    return reported;
  }

  winapi::HWND window = nullptr;
};

// A box with a two-bone skeleton, as a model loader makes it, for a rag doll.
uint32_t SkinnedBox() {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::Bone3D* bones[2] = {new zyr::Bone3D, new zyr::Bone3D};
  bones[0]->name.SetStr("top");
  // Neither bone is given a parent, so the two are siblings and not a chain. BuildScene refers to
  // them by number, as bones 1 and 2.
  bones[0]->SetNodePosition(0, 2, 0);
  bones[1]->name.SetStr("bottom");
  auto* skeleton = new zyr::Skeleton3D;
  skeleton->SetBones(bones, 2);
  zyr::cObject3D* object = zyr::GetObjectPtr(id);
  skeleton->AttachRootBones(object);
  object->SetSkeleton(skeleton);
  return id;
}

// Something in every registry the reset empties, threads of the 2D world running, and every
// setting the reset restores moved away from its start value.
void BuildScene() {
  const uint32_t image = zyr::CreateImageColor(255, 0, 0, 255);
  // The two sprites share one image and are used again below by the joint, the tweens and the
  // chain, so the reset meets objects that refer to each other.
  const uint32_t a = zyr::CreateSprite(image), b = zyr::CreateSprite(image);
  zyr::SetSpritePosition(b, 20, 0);
  // Physics goes on before the joint is asked for, because a Box2D joint links two bodies.
  zyr::SetSpritePhysicsOn(a, 2);
  zyr::SetSpritePhysicsOn(b, 2);
  zyr::CreateRevoluteJoint(a, b, 10, 5, 0);
  zyr::CreatePhysicsForce(50, 50, 10, 0, -1, 0);
  zyr::SetPhysicsThreads(2);
  zyr::SetPhysicsScale(0.05f);
  zyr::SetPhysicsGravity(0, -5);
  zyr::SetPhysicsDebugOn();
  // One step makes the world run with its threads, joint and force, so the reset doesn't just take
  // down a world that was set up and left idle.
  zyr::StepPhysics(1.0f / 60);

  zyr::CreateText("hello");
  const uint32_t font = zyr::LoadFont(kFont);
  // The print text now uses a font that must go, while the print text object itself must survive
  // the reset.
  zyr::SetPrintFont(int(font));
  zyr::UseNewDefaultFonts(1);
  zyr::Print("collected");
  zyr::SetPrintSize(7);
  zyr::SetPrintColor(1, 2, 3);

  const uint32_t tween = zyr::CreateTweenSprite(1);
  zyr::SetTweenSpriteX(tween, 0, 50, 0);
  zyr::PlayTweenSprite(tween, a, 0);
  const uint32_t chain = zyr::CreateTweenChain();
  const uint32_t chained = zyr::CreateTweenSprite(1);
  zyr::SetTweenSpriteX(chained, 0, 50, 0);
  zyr::AddTweenChainSprite(chain, chained, b, 0);
  zyr::PlayTweenChain(chain);
  // Moves the tween and the chain on a little, so both have been started and point at sprites when
  // the reset comes.
  zyr::UpdateAllTweens(0.1f);
  zyr::CreateParticles(50, 50);
  zyr::CreateSkeleton2D();

  zyr::Create3DPhysicsWorld();
  const uint32_t box1 = zyr::CreateObjectBox(1, 1, 1), box2 = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectPosition(box2, 3, 0, 0);
  zyr::Create3DPhysicsDynamicBody(box1);
  zyr::Create3DPhysicsDynamicBody(box2);
  // The hinge sits at x = 1.5, halfway from 0 to box2 at x = 3, and turns about the y axis.
  const uint32_t at = zyr::CreateVector3(1.5f, 0, 0), axis = zyr::CreateVector3(0, 1, 0);
  zyr::Create3DPhysicsHingeJoint(box1, box2, at, axis, 1);
  zyr::DeleteVector3(at);  // vectors are the program's own: the reset leaves them alone
  zyr::DeleteVector3(axis);
  // The rag doll is put together between Create and Finalize: one bone spanning object bones 1 and
  // 2, then both of those object bones assigned to rag doll bone 0.
  zyr::Create3DPhysicsRagDoll(SkinnedBox(), 10);
  zyr::Add3DPhysicsRagDollBone(1, 2, 0.5f, 1, -1);
  zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, 1);
  zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, 2);
  zyr::Finalize3DPhysicsRagDoll();
  zyr::Step3DPhysicsWorld();
  const uint32_t from = zyr::CreateVector3(0, 10, 0), to = zyr::CreateVector3(0, -10, 0);
  // The ID of the ray isn't kept, so nothing but the reset can remove it.
  zyr::RayCast3DPhysics(zyr::Create3DPhysicsRay(), from, to, 1);
  zyr::DeleteVector3(from);
  zyr::DeleteVector3(to);
  zyr::CreatePointLight(1, 0, 0, 0, 10, 255, 255, 255);
  zyr::Create3DParticles(0, 0, 0);
  zyr::SetFogMode(1);
  zyr::SetSkyBoxVisible(1);
  zyr::SetShadowMappingMode(3);
  zyr::SetSunActive(0);
  zyr::SetCameraPosition(1, 5, 5, 5);

  // The file and the zip are left open on purpose: nothing here closes them, so the reset has to.
  zyr::OpenToWrite("scene.txt");
  zyr::OpenRawFolder(("raw:" + Take(zyr::GetWritePath())).c_str());
  zyr::CreateZip("scene.zip");
  zyr::CreateMemblock(16);
  zyr::CreateEditBox();
  zyr::AddVirtualButton(1, 50, 50, 10);
  zyr::SetVirtualButtonImageUp(1, image);

  // A tall virtual screen in a wide window, so the sizes, the aspect and the places of the walls
  // all have something to return from.
  zyr::SetVirtualResolution(1080, 1920);
  zyr::SetWindowTitle("Scene");
  zyr::SetClearColor(10, 20, 30);
  zyr::SetViewOffset(5, 5);
  zyr::SetViewZoom(2);
  zyr::SetScissor(0, 0, 10, 10);
  zyr::SetFolder("other");
  zyr::SetDefaultWrapU(1);
  zyr::SetSyncRate(0, 0);
  zyr::Sync();
}

// The counts go by name, so a failed comparison prints which registry kept something. A registry
// missing from this list could keep its items unnoticed. Virtual buttons aren't in it and have a
// test of their own.
std::map<std::string, uint32_t> RegistryCounts() {
  return {
      {"images", zyr::imageRegistry.GetItemCount()},
      {"sprites", zyr::spriteRegistry.GetItemCount()},
      {"texts", zyr::textRegistry.GetItemCount()},
      {"fonts", zyr::fontRegistry.GetItemCount()},
      {"2D joints", zyr::physicsJoint2DRegistry.GetItemCount()},
      {"2D forces", zyr::physicsForceRegistry.GetItemCount()},
      {"files", zyr::fileRegistry.GetItemCount()},
      {"folder listings", zyr::folderRegistry.GetItemCount()},
      {"2D particles", zyr::particleEmitterRegistry.GetItemCount()},
      {"edit boxes", zyr::editBoxRegistry.GetItemCount()},
      {"zip writers", zyr::zipWriterRegistry.GetItemCount()},
      {"memblocks", zyr::memblockRegistry.GetItemCount()},
      {"2D skeletons", zyr::skeleton2DRegistry.GetItemCount()},
      {"tweens", zyr::tweenRegistry.GetItemCount()},
      {"tween chains", zyr::tweenChainRegistry.GetItemCount()},
      {"3D objects", zyr::object3DRegistry.GetItemCount()},
      {"3D bodies", zyr::rigidBodies3D.GetItemCount()},
      {"3D joints", zyr::joints3D.GetItemCount()},
      {"rag dolls", zyr::ragDolls3D.GetItemCount()},
      {"3D rays", zyr::rays3D.GetItemCount()},
      {"cameras", zyr::cameraRegistry.GetItemCount()},
      {"shaders", zyr::shaderRegistry.GetItemCount()},
      {"3D particles", zyr::particleEmitter3DRegistry.GetItemCount()},
      {"point lights", zyr::pointLightRegistry.GetItemCount()},
  };
}

// What start-up and the reset both settle, by name.
std::map<std::string, float> Settings() {
  // All values are turned into floats so that one map comparison covers them. The screen position
  // of the world's origin stands for the whole camera: a wrong place, direction or projection
  // would shift it.
  const zyr::DisplayState& d = zyr::GetDisplayState();
  std::map<std::string, float> settings = {
      {"virtual width", float(zyr::GetVirtualWidth())},
      {"virtual height", float(zyr::GetVirtualHeight())},
      {"display aspect", zyr::GetDisplayAspect()},
      {"view x", d.viewOffsetX},
      {"view zoom", d.viewZoom},
      {"user scissor", float(d.userScissorSet)},
      {"clear red", d.clearColor[0]},
      {"camera 1 z", zyr::GetCameraZ(1)},
      {"origin on screen x", zyr::GetScreenXFrom3D(0, 0, 0)},
      {"origin on screen y", zyr::GetScreenYFrom3D(0, 0, 0)},
      {"fog", float(zyr::GetFogMode())},
      {"shadows", float(zyr::GetShadowMappingMode())},
      {"print colour", zyr::GetPrintText()->GetRed()},
      {"2D workers", float(zyr::g_pPhysicsWorld->GetWorkerCount())},
      {"gravity y", zyr::g_pPhysicsWorld->GetGravity().y},
  };
  // The loop turns its index into a PhysicsWall, so these names must stay in the order of that
  // enum.
  const char* walls[] = {"bottom", "right", "left", "top"};
  for (int wall = 0; wall < zyr::kWallCount; ++wall) {
    const b2Body* body = zyr::GetPhysicsWall(zyr::PhysicsWall(wall));
    // A wall without a body gives -1 for both values, so a wall the reset lost shows up as a
    // difference instead of a crash.
    settings[std::string(walls[wall]) + " wall x"] = body ? body->GetPosition().x : -1;
    settings[std::string(walls[wall]) + " wall y"] = body ? body->GetPosition().y : -1;
  }
  return settings;
}

// Takes its names from RegistryCounts, so the two can't drift apart. One camera is expected, since
// the start-up camera is there again after a reset.
std::map<std::string, uint32_t> Emptied() {
  std::map<std::string, uint32_t> counts = RegistryCounts();
  for (auto& [name, count] : counts) count = name == "cameras" ? 1 : 0;
  return counts;
}

TEST_F(MasterReset, EveryRegistryEmptiesAndIssuedIDsStartAgain) {
  for (int round = 0; round < 2; ++round) {  // a second reset in a row finds nothing left over
    SCOPED_TRACE(round);
    BuildScene();
    zyr::MasterReset();
    EXPECT_EQ(RegistryCounts(), Emptied());
    // The counts are compared first, because these two lines add a sprite and a text. BuildScene
    // made two sprites, so a counter that ran on would give a higher number than 100001.
    EXPECT_EQ(zyr::CreateSprite(0), 100001u);
    EXPECT_EQ(zyr::CreateText("after"), 100001u);
  }
  // This time just the sprite and the text made at the end of the last round are there to remove.
  zyr::MasterReset();
  EXPECT_EQ(RegistryCounts(), Emptied());
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MasterReset, SettingsReturnToWhatStartUpGave) {
  zyr::UpdatePhysicsWalls();  // the start-up walls take their places at the first refit
  // Must be taken before BuildScene, which moves these settings away from their start values.
  const std::map<std::string, float> fresh = Settings();
  BuildScene();
  zyr::MasterReset();
  EXPECT_EQ(Settings(), fresh);

  // The comparison above would pass if start-up and reset were wrong in the same way, so the main
  // values are also checked as plain numbers. The origin is expected at 50, the middle of a
  // virtual width of 100.
  EXPECT_EQ(zyr::GetVirtualWidth(), 100);
  EXPECT_FLOAT_EQ(zyr::GetDisplayAspect(), 0.6666667f);
  EXPECT_EQ(zyr::GetCameraX(1), 0);
  EXPECT_EQ(zyr::GetCameraY(1), 10);
  EXPECT_EQ(zyr::GetCameraZ(1), -20);
  EXPECT_FLOAT_EQ(zyr::GetScreenXFrom3D(0, 0, 0), 50);  // looking at the origin
  EXPECT_FLOAT_EQ(zyr::GetScreenYFrom3D(0, 0, 0), 50);
  EXPECT_EQ(Take(zyr::GetFolder()), "media/");
  EXPECT_STREQ(SDL_GetWindowTitle(winapi::test::SdlWindow(window)), "Zyrforge Player");
  EXPECT_EQ(zyr::g_pPhysicsWorld->GetGravity(), b2Vec2(0, 10));
  EXPECT_FLOAT_EQ(zyr::GetPhysicsSettings().scale, 0.2f);
  EXPECT_FALSE(zyr::GetPhysicsSettings().debugOn);
  // A size set by command stays, but no longer holds against a new virtual resolution.
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 7);
  // If the reset left the size of 7 held, it would still read 7 after this line and not 10.
  zyr::SetVirtualResolution(300, 200);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 10);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MasterReset, LeavesTheWindowClockErrorsNamesAndEngineObjectsAlone) {
  // The name is set before the paths are copied, so the comparison covers a name the program chose
  // and not just a default.
  zyr::SetAppName("ResetApp");
  const zyr::PathState paths = zyr::GetPathState();
  const int width = zyr::GetWindowWidth(), height = zyr::GetWindowHeight();
  // These are compared by address after the reset: the same objects must still be there, although
  // the shader registry is expected to be empty.
  const zyr::ZYRShader* builtIn[] = {zyr::ZYRShader::g_pDefaultColor, zyr::ZYRShader::g_pDefaultTexColor,
                                     zyr::ZYRShader::g_pDefaultFont, zyr::ZYRShader::g_pDefaultQuad};
  const zyr::cText* printText = zyr::GetPrintText();
  const zyr::cImage* fontImage = zyr::GetEngineFontImage();
  BuildScene();
  zyr::Error("before the reset");
  // The list is emptied but the engine still remembers the message as its last error, which the
  // reset must not wipe.
  errors().clear();
  // Read right before the reset. The clock may run on meanwhile, hence the "at least" check below,
  // but no Sync comes between, so the frame time must be exactly equal.
  const float time = zyr::Timer(), frameTime = zyr::GetFrameTime();

  zyr::MasterReset();
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_EQ(zyr::GetWindowWidth(), width);
  EXPECT_EQ(zyr::GetWindowHeight(), height);
  EXPECT_GE(zyr::Timer(), time);
  EXPECT_EQ(zyr::GetFrameTime(), frameTime);
  EXPECT_EQ(Take(zyr::GetLastError()), "before the reset");
  EXPECT_STREQ(zyr::GetPathState().companyName.GetStr(), paths.companyName.GetStr());
  EXPECT_STREQ(zyr::GetPathState().appName.GetStr(), paths.appName.GetStr());
  EXPECT_STREQ(zyr::GetPathState().readFolder.GetStr(), paths.readFolder.GetStr());
  const zyr::ZYRShader* builtInAfter[] = {zyr::ZYRShader::g_pDefaultColor, zyr::ZYRShader::g_pDefaultTexColor,
                                          zyr::ZYRShader::g_pDefaultFont, zyr::ZYRShader::g_pDefaultQuad};
  EXPECT_TRUE(std::equal(std::begin(builtIn), std::end(builtIn), std::begin(builtInAfter)));
  EXPECT_EQ(zyr::GetPrintText(), printText);
  EXPECT_EQ(zyr::GetEngineFontImage(), fontImage);

  zyr::CloseZip(12345);  // the callback set before the reset still hears of errors
  EXPECT_EQ(errors(), std::vector<std::string>{"Failed to close zip file 12345 - ID does not exist"});
}

// The second add uses the same slot, and the empty error list shows that it met no objection.
TEST_F(MasterReset, AFormerVirtualButtonIsGoneAndItsSlotFree) {
  zyr::AddVirtualButton(3, 50, 50, 10);
  zyr::MasterReset();
  EXPECT_EQ(zyr::GetVirtualButtonExists(3), 0);
  zyr::AddVirtualButton(3, 20, 20, 10);
  EXPECT_EQ(zyr::GetVirtualButtonExists(3), 1);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// A pulley takes two commands: the first names the sprites, the second makes the joint. A reset
// between them must forget the names, or the second command would join new sprites that happen to
// have the old IDs.
TEST_F(MasterReset, APendingPulleyGoesSoNewSpritesUnderItsIDsAreNotJoined) {
  const uint32_t a = zyr::CreateSprite(0), b = zyr::CreateSprite(0);
  zyr::CreatePulleyJoint2(a, b, 1, 0);
  zyr::MasterReset();
  const uint32_t c = zyr::CreateSprite(0), d = zyr::CreateSprite(0);
  // Without equal IDs the rest would prove nothing, so the test stops here if they differ.
  ASSERT_EQ(c, a);  // the IDs are issued again
  ASSERT_EQ(d, b);
  // Both sprites get physics, so a lack of bodies can't be the reason why no joint is made.
  zyr::SetSpritePhysicsOn(c, 2);
  zyr::SetSpritePhysicsOn(d, 2);
  EXPECT_EQ(zyr::FinishPulleyJoint(0, 0, 20, 0, 0, 10, 20, 10), 0u);
  EXPECT_EQ(errors(), std::vector<std::string>{"You must call CreatePulleyJoint2 before calling FinishPulleyJoint"});
}

}  // namespace
