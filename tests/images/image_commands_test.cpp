// Image commands: the refusals of the commands with their messages, issued IDs that
// name nothing after a failure, one-colour images, the defaults, silent commands, the
// unassigned-image walk and the removed command.
#include "images_fixture.h"
#include "support/fresh_process.h"

namespace {

using imagetest::ImageCommands;
using imagetest::Pixels;
using imagetest::Solid;
using zyrtest::Take;

// Image 7 is the only one that exists, 8 is the missing one and 9 is the target that must never
// come into being.
TEST_F(ImageCommands, CommandsRefuseBadIDsAndSourcesWithTheirMessages) {
  Make(7, 4, 4, Solid(4, 4, {1, 2, 3, 255}));
  // Empties the reports first, so that the first case is compared with its own message alone.
  TakeReports();
  // The messages are compared whole, so trailing spaces count; the newline is added in the loop.
  // For the 4 x 4 image, x 2 with width 3 reaches 5 and is refused. An x of 4 passes the position
  // check, so that case fails on its width of 0 instead.
  struct Case {
    const char* name;
    std::function<void()> command;
    const char* report;
  } cases[] = {
      {"load, id 0", [] { zyr::LoadImage(0, "a.png"); }, "Failed to add image a.png - image ID must be greater than 0"},
      {"load, id in use", [] { zyr::LoadImage(7, "a.png"); },
       "Failed to add image a.png into image id 7 - image already added with "},
      {"colour, id 0", [] { zyr::CreateImageColor(0, 1, 2, 3, 4); },
       "Failed to create color image - image ID must be greater than 0"},
      {"colour, id in use", [] { zyr::CreateImageColor(7, 1, 2, 3, 4); },
       "Failed to create color image 7 - image already exists"},
      {"sub-image, parent 0", [] { zyr::LoadSubImage(9, 0, "ship"); },
       "Error loading sub image 9 - Parent image ID must be greater than 0"},
      {"sub-image, parent missing", [] { zyr::LoadSubImage(9, 8, "ship"); },
       "Failed to load sub image ship from parent image 8 - parent image does not exist "},
      {"sub-image, name missing", [] { zyr::LoadSubImage(9, 7, "ship"); },
       "Error loading sub image - Parent image does not contain sub image ship"},
      {"copy, id in use", [] { zyr::CopyImage(7, 7, 0, 0, 1, 1); }, "Failed to copy to image 7 - image already exists "},
      {"copy, source missing", [] { zyr::CopyImage(9, 8, 0, 0, 1, 1); },
       "Failed to copy from image 8 - image does not exist "},
      {"copy, x below 0", [] { zyr::CopyImage(9, 7, -1, 0, 1, 1); },
       "Failed to copy from image 7 - x,y values must be within the image bounds"},
      {"copy, y beyond", [] { zyr::CopyImage(9, 7, 0, 5, 1, 1); },
       "Failed to copy from image 7 - x,y values must be within the image bounds"},
      {"copy, width beyond", [] { zyr::CopyImage(9, 7, 2, 0, 3, 1); },
       "Failed to copy from image 7 - width,height values must be within the image bounds"},
      {"copy, empty", [] { zyr::CopyImage(9, 7, 4, 0, 0, 1); },
       "Failed to copy from image 7 - width and height values must be greater than 0"},
      {"copy, negative height", [] { zyr::CopyImage(9, 7, 0, 0, 1, -3); },
       "Failed to copy from image 7 - width and height values must be greater than 0"},
      {"grab, id 0", [] { zyr::GetImage(0, 0, 0, 10, 10); }, "Failed to get image - image ID must be greater than 0"},
      {"file name, missing", [] { zyr::DeleteString(zyr::GetImageFilename(8)); },
       "Failed to get file name for image 8 - image does not exist "},
      {"texture name, missing", [] { EXPECT_EQ(zyr::GetOpenGLImageID(8), 0u); },
       "Failed to get OpenGL image 8, image does not exist"},
      {"VR image, missing", [] { EXPECT_EQ(zyr::GetVulkanVRImageID(8), 0u); },
       "Failed to get Vulkan VR image 8, image does not exist"},
      {"VR image, not Vulkan", [] { EXPECT_EQ(zyr::GetVulkanVRImageID(7), 0u); },
       "Failed to get Vulkan VR image 7, the current renderer is not Vulkan"},
      {"set VR image, missing", [] { zyr::SetVRImage(8, 1); }, "Failed to set VR image 8, image does not exist"},
      {"set VR image, not Vulkan", [] { zyr::SetVRImage(7, 1); },
       "Failed to set VR image 7, the current renderer is not Vulkan"},
      {"reset VR images, not Vulkan", [] { zyr::ResetVRImages(); },
       "Failed to reset VR images, the current renderer is not Vulkan"},
  };
  for (const Case& c : cases) {
    c.command();
    EXPECT_EQ(TakeReports(), std::string(c.report) + "\n") << c.name;
    // A refused command must not leave a half-made image under the ID it was given.
    EXPECT_EQ(zyr::GetImageExists(9), 0) << c.name;
    // The commands aimed at image 7 itself, such as loading or copying onto it, must leave its
    // pixels as they were.
    EXPECT_EQ(PixelsOfID(7), Solid(4, 4, {1, 2, 3, 255})) << c.name;
  }
}

// These overloads take no target ID; the engine issues one and returns it, and 0 stands for
// failure.
TEST_F(ImageCommands, IssuedFormsReturnZeroWhenNothingWasRegistered) {
  Make(7, 4, 4, Solid(4, 4, {1, 2, 3, 255}));
  // The failures differ in kind: a source that does not exist, an empty width, an undefined
  // sub-image name, a memblock that was not made here and a render image 20000 wide.
  EXPECT_EQ(zyr::CopyImage(8, 0, 0, 1, 1), 0u);
  EXPECT_EQ(zyr::CopyImage(7, 0, 0, 0, 1), 0u);
  EXPECT_EQ(zyr::LoadSubImage(7, "ship"), 0u);
  EXPECT_EQ(zyr::CreateImageFromMemblock(99), 0u);
  EXPECT_EQ(zyr::CreateRenderImage(20000, 4, 0, 0), 0u);
  // Still only image 7, so no failed call left an image behind under an issued ID that the caller
  // was not told about.
  EXPECT_EQ(zyr::GetLoadedImages(), 1u);

  // The copy ends at x 1 + 2 = 3 and y 1 + 3 = 4, so it touches the bottom edge of the 4 x 4
  // source and is still within bounds.
  const uint32_t copy = zyr::CopyImage(7, 1, 1, 2, 3);
  // Issued IDs lie above 100000, away from the small numbers these tests choose themselves.
  EXPECT_GT(copy, 100000u);
  EXPECT_EQ(zyr::GetImageWidth(copy), 2.0f);
  EXPECT_EQ(zyr::GetImageHeight(copy), 3.0f);
  EXPECT_EQ(PixelsOfID(copy), Solid(2, 3, {1, 2, 3, 255}));
}

// Components are unsigned, so -5 arrives as 4294967291 and is capped to 255 like 300, not raised
// to 0.
TEST_F(ImageCommands, AColourImageTakesComponentsAboveTwoFiftyFiveAsTwoFiftyFive) {
  const uint32_t id = zyr::CreateImageColor(300, uint32_t(-5), 0, 255);
  EXPECT_EQ(PixelsOfID(id), (Pixels{255, 255, 0, 255}));
}

TEST_F(ImageCommands, DefaultsCountEveryNonZeroModeAsOne) {
  // Each pair is the mode passed in and the value stored. A mode of -1 is stored as 1, so the test
  // is for non-zero, not for above zero.
  for (const auto& [mode, stored] : std::vector<std::pair<int, int>>{{5, 1}, {-1, 1}, {0, 0}, {1, 1}}) {
    zyr::SetDefaultWrapU(mode);
    zyr::SetDefaultMagFilter(mode);
    EXPECT_EQ(zyr::cImage::defaults.wrapU, stored) << mode;
    EXPECT_EQ(zyr::cImage::defaults.magFilter, stored) << mode;
  }
  // Mipmaps follow another rule than the wrap and filter defaults: -1 turns them off, while 2 is
  // stored as 1.
  zyr::SetGenerateMipmaps(-1);
  EXPECT_EQ(zyr::cImage::defaults.mipmap, 0);
  zyr::SetGenerateMipmaps(2);
  EXPECT_EQ(zyr::cImage::defaults.mipmap, 1);
}

// Setters and getters given an unused ID report nothing; the getters answer with 0 or null, so a
// caller cannot tell a missing image from the reports. One check at the end covers all the calls.
TEST_F(ImageCommands, CommandsOnIDsNotInUseThatStaySilent) {
  zyr::DeleteImage(5);
  zyr::SetImageMagFilter(5, 0);
  zyr::SetImageMinFilter(5, 0);
  zyr::SetImageWrapU(5, 1);
  zyr::SetImageWrapV(5, 1);
  EXPECT_EQ(zyr::GetImageWidth(5), 0.0f);
  EXPECT_EQ(zyr::GetImagePtr(5), nullptr);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, DeletingAnAtlasDeletesItsRegisteredSubImages) {
  // The atlas is built by hand and not deleted here; once it is in the registry, DeleteImage(3)
  // removes it.
  auto* atlas = new zyr::cImage();
  const Pixels pixels = Solid(8, 8, {9, 9, 9, 255});
  atlas->LoadFromData(8, 8, pixels.data(), 0);
  // The definition must be there before LoadSubImage, which looks the name up in the parent.
  atlas->AddSubImageDef("ship", 0, 0, 4, 4);
  // The image's own ID and its registry key are set separately and must agree.
  atlas->SetID(3);
  zyr::imageRegistry.AddItem(atlas, 3);
  zyr::LoadSubImage(4, 3, "ship");
  // A sub-image answers with its own name rather than the file name of its atlas.
  EXPECT_EQ(Take(zyr::GetImageFilename(4)), "ship");
  EXPECT_EQ(zyr::GetLoadedImages(), 1u);  // sub-images are not counted
  // Deleting the parent must take ID 4 with it, or that ID would go on naming a part of an image
  // that is gone.
  zyr::DeleteImage(3);
  EXPECT_EQ(zyr::GetImageExists(4), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, UnassignedImagesAreRootsThatNoSpriteShows) {
  Make(11, 1, 1, Solid(1, 1, {0, 0, 0, 255}));
  // Gives the image a known name for the walk to return.
  zyr::GetImagePtr(11)->SetName("first.png");
  EXPECT_EQ(zyr::GetUnassignedImages(), 1u);
  // The walk counts from 1, so with one unassigned image both 0 and 2 lie outside it and give an
  // empty string.
  EXPECT_EQ(Take(zyr::GetUnassignedImageFileName(1)), "first.png");
  EXPECT_EQ(Take(zyr::GetUnassignedImageFileName(0)), "");
  EXPECT_EQ(Take(zyr::GetUnassignedImageFileName(2)), "");
}

TEST_F(ImageCommands, MemoryUsageCountsEveryRootImageOnce) {
  zyr::CreateImageColor(1, 0, 0, 0, 0);
  zyr::CreateRenderImage(2, 512, 512, 0, 0);
  // The colour image is one pixel of 4 bytes and the render image 512 x 512 x 4 = 1048576 bytes,
  // so the total is just over 1 MB. The extra 4 bytes are about 32 float steps at this size, more
  // than the 4 that EXPECT_FLOAT_EQ forgives, so leaving out the small image would fail.
  EXPECT_FLOAT_EQ(zyr::GetImageMemoryUsage(), float(4 + 512 * 512 * 4) / 1048576);
}

TEST_F(ImageCommands, TheRemovedCommandSaysSoOnce) {
  // The message appears once per process, so a call made by an earlier test would use it up; a
  // fresh process starts with it unsaid.
  ZYR_IN_FRESH_PROCESS({
    zyr::SetImageSavePixels(1);
    zyr::SetImageSavePixels(0);
    ASSERT_EQ(sink_.Boxes().size(), 1u);
    EXPECT_EQ(sink_.Boxes()[0].text,
              "SetImageSavePixels() has been removed from Zyrforge and no longer does anything, it should be removed "
              "from your code");
  });
}

}  // namespace
