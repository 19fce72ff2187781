// The built-in shader texts that every renderer shares, in the engine's GLSL dialect. A renderer
// that reads a text differently carries its own form of it.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRShader;
class ZYRString;

namespace defaultshaders {

// Full-screen quad: clip coordinates -1..1 map to texture coordinates 0..1 with v growing
// downwards. No version line: the shader commands combine it with a caller's pixel text.
extern const char* const kQuadVertex;
extern const char* const kQuadPixel;

extern const char* const kColorVertex;
extern const char* const kColorPixel;
// The sprite vertex computation with a version line.
extern const char* const kTexColorVertex;
extern const char* const kTexColorPixel;

extern const char* const kShadowVertex;
extern const char* const kShadowPixel;  // depth only
extern const char* const kShadowAlphaVertex;
extern const char* const kShadowAlphaPixel;  // discards texels whose alpha is below 0.5

extern const char* const kParticlesTexVertex;
extern const char* const kParticlesColorVertex;

extern const char* const kSkyBoxPixel;
extern const char* const kSkyBoxSunPixel;

// Dual-quaternion skinning with bone-quaternion arrays of boneCount elements; the alpha-mask
// form also passes the bounded texture coordinates on.
void SetShadowBoneVertex(ZYRString& out, uint32_t boneCount, bool alphaMask);

// A new built-in shader with both names and both texts, not yet built by the renderer.
ZYRShader* MakeShader(const char* name, const char* vertexSource, const char* pixelSource, uint32_t flags);

}  // namespace defaultshaders
}  // namespace zyr
