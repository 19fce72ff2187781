// The built-in shader texts whose Vulkan form differs from the shared one: each declaration and
// statement on a line of its own (the converter finds keywords only at line starts), the font's
// red-channel read, the sky box's far plane at depth 0, and the camera and video shaders that
// only this renderer has.
#pragma once

namespace zyr::defaultshaders::vulkan {

extern const char* const kSpriteVertex;  // no version line
extern const char* const kFontPixel;     // one-channel images are red here
extern const char* const kSkyBoxVertex;  // no version line
extern const char* const kSkyBoxSunVertex;

// No version lines; the video and the Android camera and AR shaders have no pixel text.
extern const char* const kVideoVertex;
extern const char* const kCameraVertex;     // also the iOS AR vertex text
extern const char* const kARAndroidVertex;  // the camera text with precision words
extern const char* const kARiOSPixel;       // luminance in texture0, chroma in texture1

}  // namespace zyr::defaultshaders::vulkan
