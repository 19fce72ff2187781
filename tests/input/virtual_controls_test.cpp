// Virtual buttons and joysticks: the index messages, presses by touch and mouse, the stick vector,
// its dead zone, activity and visibility, what is drawn (labels too), and the image commands.
#include <cmath>

#include "images/cimage.h"
#include "sprites/cspritemgr.h"
#include "text/ctext.h"
#include "input/cvirtualcontrols.h"
#include "frame/frametiming.h"
#include "input_fixture.h"
#include "core/registries.h"
#include "support/fixed_clock.h"
#include "zyrshader.h"

namespace {

using zyr::ControlImage;

class VirtualControls : public inputtest::InputTest {
 protected:
  VirtualControls() {
    zyr::PlatformResetTimer();
    zyr::ZYRShader::InitGlobals(0, 320, 240);
  }
  // The lone-draw vertices belong to this test's renderer.
  ~VirtualControls() override {
    zyr::SetVirtualJoystickDeadZone(0.15f);
    zyr::imageRegistry.ClearAll();
    zyr::spriteMgr.ClearAll();
  }

  // The pictures the draws since the last call showed: built-in ones by name, others as "image".
  std::vector<std::string> Drawn() {
    const std::pair<ControlImage, const char*> builtIns[] = {
        {ControlImage::kButtonUp, "/Button.png"},
        {ControlImage::kButtonDown, "/ButtonDown.png"},
        {ControlImage::kJoystickOuter, "/JoystickOuter.png"},
        {ControlImage::kJoystickInner, "/JoystickInner.png"},
    };
    std::vector<std::string> pictures;
    for (const zyrtest::RecordedDraw& draw : renderer->Draws()) {
      std::string name = "image";
      for (const auto& [which, builtIn] : builtIns)
        if (!draw.images.empty() && draw.images[0] == zyr::DefaultControlImage(which)) name = builtIn;
      pictures.push_back(name);
    }
    renderer->ClearRecords();
    return pictures;
  }

  // A registered image under the ID.
  zyr::cImage* RegisterImage(uint32_t id, uint32_t width, uint32_t height) {
    images.push_back(std::make_unique<zyr::cImage>());
    zyr::cImage* image = images.back().get();
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
    image->LoadFromData(width, height, pixels.data(), 0);
    image->SetID(id);
    zyr::imageRegistry.AddItem(image, id);
    return image;
  }

  zyrtest::FixedClock clock;
  std::vector<std::unique_ptr<zyr::cImage>> images;
};

TEST_F(VirtualControls, IndicesOutsideTheirRangesAndEmptySlotsAreReported) {
  zyr::AddVirtualButton(101, 10, 10, 20);
  zyr::AddVirtualButton(0, 10, 10, 20);
  zyr::AddVirtualJoystick(5, 10, 10, 20);
  EXPECT_EQ(zyr::GetVirtualButtonExists(7), 0);
  zyr::DeleteVirtualButton(7);
  EXPECT_EQ(zyr::GetVirtualButtonState(7), 0);
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
  zyr::AddVirtualButton(5, 10, 10, 20);
  zyr::AddVirtualButton(5, 200, 200, 20);
  zyr::AddVirtualJoystick(4, 100, 100, 20);
  zyr::AddVirtualJoystick(4, 100, 100, 20);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Invalid virtual button index, valid range is 1-100",
                          "Invalid virtual button index, valid range is 1-100",
                          "Invalid virtual joystick index, valid range is 1-4",
                          "Virtual button 7 does not exist",
                          "Virtual joystick 2 does not exist",
                          "Cannot add virtual button 5, a virtual button already exists at that index",
                          "Cannot add virtual joystick 4, a virtual joystick already exists at that index",
                      }));
  EXPECT_EQ(zyr::VirtualButton(4)->up.GetXByOffset(), 10);  // the first one stays
}

// A tap ends before the update that would press the button; a touch held over an update
// presses it for one frame and releases it in the next.
TEST_F(VirtualControls, TouchesPressButtonsOnlyWhenHeldOverAnUpdate) {
  zyr::AddVirtualButton(1, 100, 100, 40);
  zyr::TouchPressed(1, 100, 100);
  zyr::TouchReleased(1, 100, 100);
  for (int frame = 0; frame < 2; ++frame) {
    Frames();
    EXPECT_EQ(zyr::GetVirtualButtonState(1), 0);
  }
  zyr::TouchPressed(2, 110, 90);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);  // captured
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(1), 1);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(1), 0);
  EXPECT_EQ(zyr::GetVirtualButtonState(1), 1);
  zyr::TouchReleased(2, 110, 90);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonReleased(1), 1);
  EXPECT_EQ(zyr::GetPointerX(), 0);
}

// The mouse that holds a button is captured: the raw commands and the pointer ignore it until
// the button goes up.
TEST_F(VirtualControls, AMousePressOnAButtonIsCaptured) {
  zyr::AddVirtualButton(3, 100, 100, 40);
  zyr::MouseMove(0, 90, 110);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseMove(0, 200, 200);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(3), 1);
  EXPECT_EQ(zyr::GetRawMouseLeftState(), 0);
  EXPECT_EQ(zyr::GetPointerState(), 0);
  EXPECT_EQ(zyr::GetPointerX(), 90);
  zyr::MouseLeftButton(0, 0);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonReleased(3), 1);
  zyr::MouseLeftButton(0, 1);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 1);
}

// A click inside one frame keeps the button captured until the update, so the button sees it.
TEST_F(VirtualControls, AClickInsideOneFramePressesAButton) {
  zyr::AddVirtualButton(3, 100, 100, 40);
  zyr::MouseMove(0, 90, 110);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseLeftButton(0, 0);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 0);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(3), 1);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonReleased(3), 1);
}

// Hit tests ignore visibility; an inactive button takes nothing and is never pressed, yet shows.
TEST_F(VirtualControls, HiddenButtonsTakePressesInactiveOnesDoNot) {
  zyr::AddVirtualButton(1, 50, 50, 20);
  zyr::AddVirtualButton(2, 150, 50, 20);
  zyr::SetVirtualButtonVisible(1, 0);
  zyr::SetVirtualButtonActive(2, 0);
  zyr::TouchPressed(1, 55, 55);
  zyr::TouchPressed(2, 145, 45);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonState(1), 1);
  EXPECT_EQ(zyr::GetVirtualButtonState(2), 0);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 1);
  renderer->ClearRecords();
  zyr::DrawVirtualControls();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"/Button.png"}));
}

// Dragged from the centre of a joystick 100 wide: to the rim, beyond it, and along the diagonal.
TEST_F(VirtualControls, TheStickIsTheDragOverHalfTheWidthAtMostOne) {
  struct Case {
    int dx, dy;
    float x, y;
  };
  const float diagonal = std::sqrt(0.5f);
  const Case cases[] = {
      {50, 0, 1, 0}, {100, 0, 1, 0}, {50, 50, diagonal, diagonal}, {-10, 25, -0.2f, 0.5f}, {5, -5, 0, 0},
  };
  zyr::AddVirtualJoystick(1, 160, 120, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    zyr::TouchPressed(1, 160, 120);
    zyr::TouchMoved(1, 160 + c.dx, 120 + c.dy);
    Frames();
    EXPECT_NEAR(zyr::GetVirtualJoystickX(1), c.x, 1e-6);
    EXPECT_NEAR(zyr::GetVirtualJoystickY(1), c.y, 1e-6);
    zyr::TouchReleased(1, 160 + c.dx, 120 + c.dy);
    Frames();
    EXPECT_EQ(zyr::GetVirtualJoystickX(1), 0);
  }
}

TEST_F(VirtualControls, TheDeadZone) {
  zyr::AddVirtualJoystick(2, 160, 120, 100);
  zyr::MouseMove(0, 160, 120);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseMove(0, 165, 120);
  Frames();
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
  zyr::SetVirtualJoystickDeadZone(0.05f);
  EXPECT_FLOAT_EQ(zyr::GetVirtualJoystickX(2), 0.1f);
  zyr::SetVirtualJoystickActive(2, 0);
  Frames();
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
}

// Joysticks before buttons, over the 2D scene and outside the draw list; the knob sits an eighth
// of the ring's width along the stick; the size command makes the knob as wide as the ring; a
// pressed button shows its down picture.
TEST_F(VirtualControls, DrawingOrderAndPlaces) {
  zyr::AddVirtualButton(1, 20, 30, 0.5f);
  zyr::AddVirtualJoystick(3, 160, 120, 80);
  zyr::TouchPressed(1, 200, 120);
  zyr::TouchPressed(2, 20, 30);
  Frames();
  renderer->ClearRecords();
  zyr::Render();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"/JoystickOuter.png", "/JoystickInner.png", "/ButtonDown.png"}));
  EXPECT_EQ(zyr::GetDrawListEntryCount(), 0);

  const zyr::cVirtualJoystick& joystick = *zyr::VirtualJoystick(2);
  EXPECT_FLOAT_EQ(joystick.outer.GetAlpha() * 255, 150);
  EXPECT_FLOAT_EQ(joystick.inner.GetAlpha() * 255, 200);
  EXPECT_FLOAT_EQ(joystick.inner.GetXByOffset(), 170);
  EXPECT_FLOAT_EQ(joystick.inner.GetYByOffset(), 120);
  EXPECT_FLOAT_EQ(joystick.inner.GetWidth(), 56);
  for (const zyr::cSprite* sprite : {&joystick.outer, &joystick.inner}) {
    EXPECT_EQ(sprite->GetDepth(), 0);
    EXPECT_EQ(sprite->GetFlags() & zyr::kSpriteInWorld, 0u);
  }
  const zyr::cVirtualButton& button = *zyr::VirtualButton(0);
  EXPECT_EQ(button.down.GetWidth(), 1);  // at least 1 at creation
  EXPECT_EQ(button.down.GetHeight(), 1);
  zyr::SetVirtualJoystickSize(3, 60);
  EXPECT_FLOAT_EQ(joystick.inner.GetWidth(), 60);
}

TEST_F(VirtualControls, ALabelIsDrawnCentredInTheUpperPartOfTheButton) {
  zyr::AddVirtualButton(1, 100, 80, 40);
  zyr::SetVirtualButtonText(1, "Go");
  renderer->ClearRecords();
  zyr::Render();
  const std::vector<std::string> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);  // the up picture, then the label's glyphs
  EXPECT_EQ(drawn[0], "/Button.png");

  const zyr::cVirtualButton& button = *zyr::VirtualButton(0);
  const float height = button.up.GetHeight();
  ASSERT_NE(button.label, nullptr);
  EXPECT_STREQ(button.label->GetString().GetStr(), "Go");
  EXPECT_EQ(button.label->GetAlignment(), 1);
  EXPECT_FLOAT_EQ(button.label->GetX(), 100);
  EXPECT_FLOAT_EQ(button.label->GetY(), 80 - height * 0.125f);
  EXPECT_FLOAT_EQ(button.label->GetSize(), height * 0.25f);
}

// The image commands show a registered image at the sprite's width, its height following the
// image; 0 brings the built-in picture back; an unknown image is reported and changes nothing.
TEST_F(VirtualControls, ImageCommandsTakeRegisteredImagesOrTheBuiltInPicture) {
  zyr::cImage* wide = RegisterImage(7, 40, 20);
  zyr::AddVirtualButton(1, 100, 100, 40);
  zyr::AddVirtualJoystick(1, 200, 100, 40);
  struct Case {
    const char* command;
    void (*set)(int index, uint32_t imageID);
    zyr::cSprite& sprite;
    ControlImage builtIn;
    std::string failure;
  } cases[] = {
      {"ImageUp", zyr::SetVirtualButtonImageUp, zyr::VirtualButton(0)->up, ControlImage::kButtonUp,
       "Failed to set button up image, image 9 does not exist"},
      {"ImageDown", zyr::SetVirtualButtonImageDown, zyr::VirtualButton(0)->down, ControlImage::kButtonDown,
       "Failed to set button down image, image 9 does not exist"},
      {"ImageOuter", zyr::SetVirtualJoystickImageOuter, zyr::VirtualJoystick(0)->outer, ControlImage::kJoystickOuter,
       "Failed to set joystick outer image, image 9 does not exist"},
      {"ImageInner", zyr::SetVirtualJoystickImageInner, zyr::VirtualJoystick(0)->inner, ControlImage::kJoystickInner,
       "Failed to set joystick inner image, image 9 does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const float width = c.sprite.GetWidth(), x = c.sprite.GetXByOffset();
    c.set(1, 7);
    EXPECT_EQ(c.sprite.GetImage(), wide);
    EXPECT_FLOAT_EQ(c.sprite.GetWidth(), width);
    EXPECT_FLOAT_EQ(c.sprite.GetHeight(), width / 2);
    EXPECT_FLOAT_EQ(c.sprite.GetXByOffset(), x);
    messages.clear();
    c.set(1, 9);
    EXPECT_EQ(messages, std::vector<std::string>{c.failure});
    EXPECT_EQ(c.sprite.GetImage(), wide);
    c.set(1, 0);
    EXPECT_EQ(c.sprite.GetImage(), zyr::DefaultControlImage(c.builtIn));
    EXPECT_FLOAT_EQ(c.sprite.GetHeight(), width);
  }
  messages.clear();
  zyr::SetVirtualButtonImageUp(2, 7);
  zyr::SetVirtualJoystickImageInner(5, 7);
  EXPECT_EQ(messages, (std::vector<std::string>{"Virtual button 2 does not exist",
                                                "Invalid virtual joystick index, valid range is 1-4"}));
}

TEST_F(VirtualControls, TheMasterResetDeletesEveryControl) {
  zyr::AddVirtualButton(100, 10, 10, 10);
  zyr::AddVirtualJoystick(1, 10, 10, 10);
  zyr::ResetInput();
  EXPECT_EQ(zyr::GetVirtualButtonExists(100), 0);
  EXPECT_EQ(zyr::GetVirtualJoystickExists(1), 0);
}

}  // namespace
