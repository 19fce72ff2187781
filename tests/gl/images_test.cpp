// Images: formats, byte counts, mip levels, sampling settings and the texture-unit cache.
#include "gl_fixture.h"

namespace {

using zyr::OpenGL2Image;
using zyr::RendererImage;
using Bytes = std::vector<int>;

// Exercises how the OpenGL 2 renderer makes, edits, samples, binds and deletes images, comparing
// its return codes, reports and cached state with what OpenGL itself says. Make and MakeDepth
// record what they create in a list, which TearDown deletes before the base class drops the window
// and its context. A test that deletes such an image itself must take it off that list first.
// Direct OpenGL calls bypass the renderer's cache of bound textures and active unit, so tests that
// make them put the state back or reset it before the renderer works on.
class OpenGL2Images : public zyrtest::GLRendererTest {
 protected:
  void TearDown() override {
    if (renderer_ready()) {
      for (RendererImage* image : images) renderer().DeleteImage(image, 1);
    }
    GLRendererTest::TearDown();
  }
  // A skipped SetUp returns before the window and renderer exist, yet gtest still runs TearDown,
  // so renderer() must not be used then.
  bool renderer_ready() { return !IsSkipped(); }

  // A failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
  // value. The image then stays null and is listed all the same, which TearDown survives because
  // deleting null returns 0.
  RendererImage* Make(uint32_t format, uint32_t width, uint32_t height, uint32_t flags = 0,
                      const uint8_t* pixels = nullptr) {
    RendererImage* image = nullptr;
    EXPECT_EQ(renderer().CreateImage2D(format, width, height, pixels, flags, &image), 0);
    images.push_back(image);
    return image;
  }
  RendererImage* MakeDepth(uint32_t width, uint32_t height) {
    RendererImage* image = nullptr;
    EXPECT_EQ(renderer().CreateDepthImage2D(zyr::kImageFormatDepth24, width, height, 0, &image), 0);
    images.push_back(image);
    return image;
  }
  static GLuint Name(RendererImage* image) { return static_cast<OpenGL2Image*>(image)->textureName; }

  // Kept in order of creation, so the first image a test makes is at the front.
  std::vector<RendererImage*> images;
};

TEST_F(OpenGL2Images, OnlyAlphaRGBAAndTwoDepthFormatsAreSupported) {
  for (uint32_t format = 0; format <= 12; ++format) {
    const bool supported = format == 0 || format == 2 || format == 9 || format == 10;
    EXPECT_EQ(renderer().IsImageFormatSupported(format), supported) << format;
  }
  // Comparing the whole list also shows that the unsupported formats 1, 3 to 8 and 11 are refused
  // without a report; only 12 is unknown.
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Image format 12 is not recognised"});
}

TEST_F(OpenGL2Images, ImageDataHasOneByteAPixelForAlphaAndFourOtherwise) {
  // Long enough for the largest case, 4 x 2 x 4 = 32 bytes. The smaller images read only the front
  // of it: 4 x 2 x 1 = 8 and 3 x 1 x 4 = 12.
  const uint8_t pixels[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  struct Case {
    const char* name;
    RendererImage* image;
    uint32_t bytes;
  } cases[] = {
      {"alpha 4 x 2", Make(zyr::kImageFormatR8, 4, 2, 0, pixels), 8},
      {"RGBA 4 x 2", Make(zyr::kImageFormatRGBA8, 4, 2, 0, pixels), 32},
      {"RGBA 3 x 1", Make(zyr::kImageFormatRGBA8, 3, 1, 0, pixels), 12},
      // A depth image records no size: nothing may be read into an array of none.
      {"depth 16 x 16", MakeDepth(16, 16), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* data = nullptr;
    EXPECT_EQ(renderer().GetImageData(&c.image, &data), c.bytes);
    // A count of zero must come with an untouched pointer, and there is then nothing to compare or
    // free.
    if (c.bytes == 0) {
      EXPECT_EQ(data, nullptr);
      continue;
    }
    EXPECT_EQ(Bytes(data, data + c.bytes), Bytes(pixels, pixels + c.bytes));
    // The renderer allocates the array and the caller owns it, so it is freed here with delete[].
    delete[] data;
  }
}

TEST_F(OpenGL2Images, ImageDataOfNothingIsZeroBytes) {
  RendererImage* none = nullptr;
  RendererImage* image = Make(zyr::kImageFormatRGBA8, 2, 2);
  uint8_t* data = nullptr;
  EXPECT_EQ(renderer().GetImageData(nullptr, &data), 0u);
  // Here the address is valid but the image pointer behind it is null, unlike the call above,
  // where the address itself is null.
  EXPECT_EQ(renderer().GetImageData(&none, &data), 0u);
  EXPECT_EQ(renderer().GetImageData(&image, nullptr), 0u);
  EXPECT_EQ(data, nullptr);
}

TEST_F(OpenGL2Images, OnlyMipmappedImagesHaveLevelsBeyondZero) {
  const uint8_t red[4] = {255, 0, 0, 255};
  struct Case {
    uint32_t flags;
    uint32_t level;
    int result;
    std::vector<std::string> reports;
  } cases[] = {
      {0, 0, 0, {}},
      {0, 1, zyr::kRendererNoMipLevel, {"E Image mipmap level 1 does not exist, image has 1 mip levels"}},
      {0, 3, zyr::kRendererNoMipLevel, {"E Image mipmap level 3 does not exist, image has 1 mip levels"}},
      {zyr::kImageMipmapped, 1, 0, {}},
      {zyr::kImageGenerateMipmaps, 0, 0, {}},
  };
  for (const Case& c : cases) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    RendererImage* image = Make(zyr::kImageFormatRGBA8, 4, 4, c.flags);
    // The one pixel at (1, 1) fits both levels that exist: level 0 is 4 x 4, and level 1 is 2 x 2
    // with (1, 1) as its last pixel.
    EXPECT_EQ(renderer().UpdateSubImage2D(image, c.level, 1, 1, 1, 1, red), c.result);
    // Reports() empties the list as it returns it, so a case sees only its own messages.
    EXPECT_EQ(Reports(), c.reports);
  }
  EXPECT_EQ(renderer().UpdateSubImage2D(nullptr, 0, 0, 0, 1, 1, red), zyr::kRendererNullArgument);
}

TEST_F(OpenGL2Images, SubImageReplacesARectangleAndGeneratedMipmapsFollow) {
  std::vector<uint8_t> black(4 * 4 * 4, 0);
  RendererImage* image = Make(zyr::kImageFormatRGBA8, 4, 4, zyr::kImageGenerateMipmaps, black.data());
  const std::vector<uint8_t> white(2 * 2 * 4, 255);
  // Turns the 2 x 2 corner from (2, 2) to (3, 3) white, which is 4 of the 16 pixels.
  ASSERT_EQ(renderer().UpdateSubImage2D(image, 0, 2, 2, 2, 2, white.data()), 0);

  uint8_t* data = nullptr;
  ASSERT_EQ(renderer().GetImageData(&image, &data), 64u);
  EXPECT_EQ(Bytes(data + 0, data + 4), (Bytes{0, 0, 0, 0}));
  // Pixel (3, 3) starts at byte (3 x 4 + 3) x 4 = 60, the last of the 64 bytes.
  EXPECT_EQ(Bytes(data + 60, data + 64), (Bytes{255, 255, 255, 255}));
  delete[] data;
  // Level 2 is one pixel: a quarter of the image is white.
  GLubyte smallest[4] = {};
  // Reads whatever texture is bound to the active unit, so it relies on the renderer calls above
  // having left this image bound.
  glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, smallest);
  // The average is 255 x 4 / 16 = 63.75; the tolerance of 2 leaves room for how a driver rounds
  // while it builds the levels.
  EXPECT_NEAR(smallest[0], 64, 2);
}

TEST_F(OpenGL2Images, CreationSetsFiltersAndWrapFromTheFlags) {
  struct Case {
    uint32_t flags;
    GLint min, mag, wrap;
  } cases[] = {
      {0, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
      {zyr::kImageNearestMin | zyr::kImageNearestMag, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
      {zyr::kImageMipmapped, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
      {zyr::kImageGenerateMipmaps | zyr::kImageNearestMin, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE},
      {zyr::kImageRepeat | zyr::kImageNearestMag, GL_LINEAR, GL_NEAREST, GL_REPEAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
    // Both sides are a power of two, as the repeat case needs: OpenGL2 refuses to repeat other
    // sizes.
    const GLuint name = Name(Make(zyr::kImageFormatRGBA8, 8, 8, c.flags));
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MIN_FILTER), c.min);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MAG_FILTER), c.mag);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_WRAP_T), c.wrap);
  }
}

TEST_F(OpenGL2Images, MinFilterFollowsTheMipmapsAndLeavesMagnificationAlone) {
  struct Case {
    uint32_t flags, linear;
    GLint min;
  } cases[] = {
      {zyr::kImageMipmapped, 0, GL_NEAREST_MIPMAP_NEAREST},
      {zyr::kImageMipmapped, 1, GL_LINEAR_MIPMAP_LINEAR},
      {0, 0, GL_NEAREST},
      {0, 1, GL_LINEAR},
  };
  for (const Case& c : cases) {
    // Magnification starts at nearest, so the cases that switch minification to linear would show
    // it if the call changed both filters.
    RendererImage* image = Make(zyr::kImageFormatRGBA8, 8, 8, c.flags | zyr::kImageNearestMag);
    renderer().SetImageMinFilter(image, c.linear);
    EXPECT_EQ(TextureParameter(Name(image), GL_TEXTURE_MIN_FILTER), c.min);
    EXPECT_EQ(TextureParameter(Name(image), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  }
}

TEST_F(OpenGL2Images, RepeatNeedsAPowerOfTwoSide) {
  constexpr char kMessage[] =
      "E Cannot set image wrap mode to repeat on an image that is not a power of two in size when using OpenGL2";
  struct Case {
    uint32_t width, height;
    bool v;
    GLint wrap;
    std::vector<std::string> reports;
  } cases[] = {
      {100, 64, false, GL_CLAMP_TO_EDGE, {kMessage}},
      {128, 64, false, GL_REPEAT, {}},
      {128, 100, true, GL_CLAMP_TO_EDGE, {kMessage}},
      {100, 128, true, GL_REPEAT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.v ? " V" : " U"));
    // Made without the repeat flag, so the wrap mode starts at clamp and a refused request must
    // leave it there.
    RendererImage* image = Make(zyr::kImageFormatRGBA8, c.width, c.height);
    // Only the side along the wrapped axis counts: 100 x 64 is refused for U because of its width,
    // while 100 x 128 is accepted for V because its height is 128.
    if (c.v) renderer().SetImageWrapV(image, 1);
    else renderer().SetImageWrapU(image, 1);
    EXPECT_EQ(TextureParameter(Name(image), c.v ? GL_TEXTURE_WRAP_T : GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(OpenGL2Images, SampleSettingsReplaceTheMipmapBits) {
  struct Case {
    uint32_t flags;
    uint32_t recorded;
    GLint min;
  } cases[] = {
      {0, 0, GL_LINEAR},
      {zyr::kImageMipmapped, OpenGL2Image::kMipmapped, GL_LINEAR_MIPMAP_LINEAR},
      {zyr::kImageGenerateMipmaps | zyr::kImageNearestMin, OpenGL2Image::kMipmapped | OpenGL2Image::kGeneratedMipmaps,
       GL_NEAREST_MIPMAP_NEAREST},
  };
  for (const Case& c : cases) {
    // The image starts with generated mipmaps, so the case with no flags shows that the old bits
    // are removed and not merely added to.
    RendererImage* image = Make(zyr::kImageFormatRGBA8, 8, 8, zyr::kImageGenerateMipmaps);
    EXPECT_EQ(renderer().SetImageSampleSettings(image, c.flags), 0);
    // The record has its own bits, which differ from the flags passed in: the nearest filter of
    // the last case shows up in the texture but not here.
    EXPECT_EQ(static_cast<OpenGL2Image*>(image)->flags, c.recorded);
    EXPECT_EQ(TextureParameter(Name(image), GL_TEXTURE_MIN_FILTER), c.min);
  }
  EXPECT_EQ(renderer().SetImageSampleSettings(nullptr, 0), zyr::kRendererNullArgument);
}

TEST_F(OpenGL2Images, DeletingWithUnbindEmptiesEveryUnitThatHeldIt) {
  auto* image = static_cast<OpenGL2Image*>(Make(zyr::kImageFormatRGBA8, 4, 4));
  auto* other = static_cast<OpenGL2Image*>(Make(zyr::kImageFormatRGBA8, 4, 4));
  renderer().BindImage(image, 0);
  renderer().BindImage(image, 3);
  renderer().BindImage(other, 5);
  // Starts the deletion from a unit that does not hold the image, so the renderer has to switch
  // units to empty 0 and 3.
  renderer().SetActiveUnit(5);
  // The image was made first, so it is at the front; left in the list, it would be deleted a
  // second time in TearDown.
  images.erase(images.begin());
  EXPECT_EQ(renderer().DeleteImage(image, 1), 0);

  // Emptying the units ends on 3, the last one that held the image, and the cached unit must agree
  // with OpenGL or later binds would go to the wrong one.
  EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
  EXPECT_EQ(renderer().activeUnitState, 3);
  for (GLenum unit : {0, 3, 5}) {
    glActiveTexture(GL_TEXTURE0 + unit);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), unit == 5 ? GLint(other->textureName) : 0) << "unit " << unit;
    EXPECT_EQ(renderer().boundTextures[unit], unit == 5 ? other->textureName : 0u) << "unit " << unit;
  }
  // The loop left unit 5 active behind the renderer's back; this matches its cached unit 3 again.
  glActiveTexture(GL_TEXTURE3);
  EXPECT_EQ(renderer().DeleteImage(nullptr, 1), 0);
}

// Drivers hand a deleted texture's name out again; the cache must not take the new texture for
// the old one, or the renderer's texture calls would reach no texture at all.
TEST_F(OpenGL2Images, ATextureUnderADeletedNameIsBoundAgain) {
  // Created without Make because it is deleted within the test and must not be in the list.
  RendererImage* first = nullptr;
  ASSERT_EQ(renderer().CreateImage2D(zyr::kImageFormatRGBA8, 2, 2, nullptr, 0, &first), 0);
  const GLuint name = Name(first);
  renderer().DeleteImage(first, 0);
  // The name in use again, as such a driver would give it to the next texture made.
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // OpenGL now has no texture on this unit. If the cache still held the old name, the filter call
  // below would skip its bind and change the default texture instead.
  glBindTexture(GL_TEXTURE_2D, 0);
  RendererImage* second = nullptr;
  ASSERT_EQ(renderer().WrapExternalImage(8, 4, 2, name, &second), 0);
  images.push_back(second);

  renderer().SetImageMagFilter(second, 0);
  EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

// Texture calls reach the active unit's texture: editing an image that is bound to unit 0
// while another unit is active must still change that image and no other.
TEST_F(OpenGL2Images, EditingReachesTheImageWhileAnotherUnitIsActive) {
  auto* edited = static_cast<OpenGL2Image*>(Make(zyr::kImageFormatRGBA8, 8, 8));
  auto* bystander = static_cast<OpenGL2Image*>(Make(zyr::kImageFormatRGBA8, 8, 8));
  renderer().BindImage(edited, 0);
  renderer().BindImage(bystander, 3);
  // Binding leaves its unit active, which is the situation the test needs: the edited image on
  // unit 0, unit 3 active.
  ASSERT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);

  renderer().SetImageMagFilter(edited, 0);
  EXPECT_EQ(TextureParameter(edited->textureName, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  // The bystander is on the active unit, so a filter change sent without binding the edited image
  // there would turn this to nearest.
  EXPECT_EQ(TextureParameter(bystander->textureName, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(OpenGL2Images, BindingBeyondUnit7DoesNothing) {
  auto* image = static_cast<OpenGL2Image*>(Make(zyr::kImageFormatRGBA8, 4, 4));
  EXPECT_EQ(renderer().BindImage(image, 8), 1);
  EXPECT_EQ(renderer().BindImage(image, 7), 0);
  EXPECT_EQ(renderer().boundTextures[7], image->textureName);
  renderer().ClearImageBindings();
  for (uint32_t unit = 0; unit < zyr::kOpenGL2TextureUnits; ++unit) EXPECT_EQ(renderer().boundTextures[unit], 0u);
  // The bind to unit 7 had made that unit active, so clearing must also bring the active unit back
  // to 0.
  EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(OpenGL2Images, AnOutsideTextureIsWrappedAndDeletedWithTheImage) {
  GLuint outside = 0;
  // This only reserves a name; the texture object comes into being when the name is first bound,
  // which is why glIsTexture is asked after the bind below.
  glGenTextures(1, &outside);
  RendererImage* image = nullptr;
  ASSERT_EQ(renderer().WrapExternalImage(16, 8, 1, outside, &image), 0);
  auto* record = static_cast<OpenGL2Image*>(image);
  EXPECT_EQ(renderer().GetImageInternalID(image), outside);
  EXPECT_EQ((Bytes{int(record->width), int(record->height), int(record->pixelFormat)}),
            (Bytes{16, 8, GL_LUMINANCE_ALPHA}));
  // The image pointer is already set this time, so the call meets an existing record and must not
  // put 32 x 32 in it.
  ASSERT_EQ(renderer().WrapExternalImage(32, 32, 2, outside, &image), 0);
  EXPECT_EQ(record->width, 16u);  // a wrapped record keeps its size
  glBindTexture(GL_TEXTURE_2D, outside);
  EXPECT_EQ(glIsTexture(outside), GL_TRUE);
  // The bind above went around the renderer, so its state is reset before it deletes the texture.
  renderer().ResetInternalState();
  renderer().DeleteImage(image, 0);
  // Wrapping hands over ownership: deleting the image deletes the outside texture too, so the test
  // does not free it itself.
  EXPECT_EQ(glIsTexture(outside), GL_FALSE);
}

}  // namespace
