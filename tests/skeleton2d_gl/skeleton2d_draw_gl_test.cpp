// A 2D skeleton on OpenGL 2 under X (xvfb-run), read back from the screen: coloured squares hung
// on two bones show where the bones' world transforms put them, also with the skeleton flipped.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "core/registries.h"
#include "renderer.h"
#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using namespace zyr;
using Colour = std::array<int, 3>;

class SkeletonOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = createWindow(nullptr, 200, 200, "Skeleton", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    InitGraphics(window_, 2, 0);
    ASSERT_NE(GetRenderer(), nullptr);
    SetVirtualResolution(200, 200);
    SetClearColor(0, 0, 0);
    SetBorderColor(0, 0, 0);
  }
  void TearDown() override {
    DeleteAllSkeletons2D();
    spriteMgr.ClearAll();
    CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // A slot on the bone showing a 20 x 20 square of the colour, centred at (x, y) on the bone.
  static void Square(Skeleton2D& skeleton, Bone2D* bone, float x, float y, uint32_t rgba) {
    auto* sprite = new cSprite;
    sprite->SetSize(20, 20);
    sprite->SetPositionByOffset(x, y);
    auto* slot = new Slot2D(&skeleton);
    slot->m_pSetupSprite = sprite;
    slot->m_pSetupBone = bone;
    slot->m_iSetupColor = rgba;
    slot->m_iDrawIndex = int32_t(skeleton.m_slots.GetCount());
    skeleton.m_slots.Add(slot);
    skeleton.m_sprites.Add(sprite);
  }

  static Colour Pixel(int x, int y) {
    uint8_t* pixels = nullptr;
    GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200);
    const uint8_t* p = pixels + (y * 200 + x) * 4;
    const Colour rgb{p[0], p[1], p[2]};
    delete[] pixels;
    return rgb;
  }

  winapi::HWND window_ = nullptr;
  zyrtest::TempReadWriteFolders folders_;
};

// A root that follows the skeleton at (100, 100) with a red square on it, and an arm 50 along it
// turned 90 degrees with a green square 30 along the arm.
TEST_F(SkeletonOnOpenGL, SquaresFollowTheirBones) {
  CreateSkeleton2D(1);
  Skeleton2D& skeleton = *skeleton2DRegistry.GetItem(1);
  skeleton.m_iNumBones = 2;
  skeleton.m_pBones = new Bone2D[2];
  Bone2D& root = skeleton.m_pBones[0];
  Bone2D& arm = skeleton.m_pBones[1];
  root.m_pSkeleton = arm.m_pSkeleton = &skeleton;
  root.m_iFlags |= Bone2D::kFollowsSkeleton;
  arm.m_pParent = &root;
  arm.m_fSetupX = 50;
  arm.m_fSetupAngle = 90;
  Square(skeleton, &root, 0, 0, 0xFF0000FF);
  Square(skeleton, &arm, 30, 0, 0x00FF00FF);
  SetSkeleton2DPosition(1, 100, 100);

  const struct {
    int flip;
    int greenX;
  } cases[] = {{0, 150}, {1, 50}};
  for (const auto& c : cases) {
    SetSkeleton2DFlip(1, c.flip, 0);
    Update2D(0);
    ClearScreen();
    Render();
    SCOPED_TRACE(c.flip ? "flipped" : "not flipped");
    EXPECT_EQ(Pixel(100, 100), (Colour{255, 0, 0}));
    EXPECT_EQ(Pixel(c.greenX, 130), (Colour{0, 255, 0}));
    EXPECT_EQ(Pixel(200 - c.greenX, 130), (Colour{0, 0, 0}));
    EXPECT_EQ(Pixel(c.greenX, 100), (Colour{0, 0, 0}));  // the arm's origin shows nothing
  }
}

}  // namespace

namespace {

// A bone 100 long from (50, 100) drawn by DrawBones: the outer triangle in dark grey beyond the
// inner one's tip (75 along), the inner one in light grey.
TEST_F(SkeletonOnOpenGL, BonesDrawInTheirGreys) {
  CreateSkeleton2D(2);
  Skeleton2D& skeleton = *skeleton2DRegistry.GetItem(2);
  skeleton.m_iNumBones = 1;
  skeleton.m_pBones = new Bone2D[1];
  skeleton.m_pBones[0].m_pSkeleton = &skeleton;
  skeleton.m_pBones[0].m_fLength = 100;
  skeleton.m_pBones[0].m_fSetupX = 50;
  skeleton.m_pBones[0].m_fSetupY = 100;
  skeleton.Update(0);
  ClearScreen();
  skeleton.DrawBones();
  EXPECT_EQ(Pixel(60, 100), (Colour{150, 150, 150}));
  EXPECT_EQ(Pixel(140, 100), (Colour{96, 96, 96}));
  EXPECT_EQ(Pixel(160, 100), (Colour{0, 0, 0}));
  EXPECT_EQ(Pixel(60, 110), (Colour{0, 0, 0}));
}

}  // namespace
