// The sprite vertex shared by sprites, texts and edit boxes: x, y, z, red, green, blue, alpha
// (0 to 1) and u, v as floats; a quad is top-left, bottom-left, top-right, bottom-right.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRShader;
class ZYRVertexLayout;

inline constexpr uint32_t kSpriteVertexFloats = 9;
inline constexpr uint32_t kSpriteVertexBytes = 36;
inline constexpr uint16_t kSpriteVertexPosition = 0;
inline constexpr uint16_t kSpriteVertexColour = 12;
inline constexpr uint16_t kSpriteVertexUV = 28;

// Offsets of the shader's attributes into the sprite vertex, stride 36. True when the shader
// wants an attribute the vertex lacks (its offset is 0), and for a null layout or shader.
bool BuildSpriteVertexLayout(ZYRVertexLayout* layout, const ZYRShader* shader);

// The vertex object of lone sprite draws; deleted with the draw list's renderer objects.
void DeleteLoneSpriteVertices();

}  // namespace zyr
