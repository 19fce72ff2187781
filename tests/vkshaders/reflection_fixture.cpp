/*
 * Runs compiled modules through the reflection and holds the outcome against the JSON that
 * ReflectSpirv returns for the same words. ReflectPair compiles a pair of texts and hands the
 * words to Reflect, which drops the previous shader and fills shader_, data_ and layouts_.
 * FindBlock and ExpectMatchesOracle read those members, so a reflection has to come first, and its
 * results last until the next one or the teardown. The JSON helpers answer a missing key with
 * null, an empty value or a default, which lets lookups be chained without checks in between.
 */
#include "reflection_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "files/json.h"

namespace zyrtest {

namespace {

using zyr::JSONArray;
using zyr::JSONElement;
using zyr::JSONNumber;
using zyr::JSONObject;
using zyr::JSONString;

// The type is tested before the static_cast because the cast itself checks nothing. A null object
// gives null, so calls can be nested, as for "types", then the type's key, then "members".
const JSONElement* Field(const JSONElement* object, const char* key) {
  return object && object->GetType() == JSONElement::kObject ? static_cast<const JSONObject*>(object)->GetElement(key)
                                                              : nullptr;
}

std::string Text(const JSONElement* object, const char* key) {
  const JSONElement* value = Field(object, key);
  return value && value->GetType() == JSONElement::kString ? static_cast<const JSONString*>(value)->m_sValue.GetStr()
                                                            : "";
}

// The default of 0 suits keys such as matrix_stride that are looked up on members of every type.
// For a location, 0 is a real value, so that caller passes -1.
int Number(const JSONElement* object, const char* key, int absent = 0) {
  const JSONElement* value = Field(object, key);
  return value && value->GetType() == JSONElement::kNumber ? static_cast<const JSONNumber*>(value)->m_iValue : absent;
}

// The pointers lead into the parsed tree and are good only while its root lives. Anything but an
// array gives an empty list, so a module without "ubos" or "textures" simply skips those loops.
std::vector<const JSONElement*> Items(const JSONElement* array) {
  std::vector<const JSONElement*> items;
  if (!array || array->GetType() != JSONElement::kArray) return items;
  const JSONArray* list = static_cast<const JSONArray*>(array);
  for (uint32_t i = 0; i < list->m_iNumElements; ++i) items.push_back(list->GetElement(int(i)));
  return items;
}

// "vec3" gives 3 from its last character; types such as "mat4" or "ivec2" give 0.
int Components(const std::string& type) {
  if (type == "float") return 1;
  if (type.size() == 4 && type.compare(0, 3, "vec") == 0) return type[3] - '0';
  return 0;
}

}  // namespace

// The sets must be freed while data_ still points to them, so clearing data_ comes after. The null
// shader_ marks that nothing is held, which makes a second call harmless.
void ReflectionTest::Reset() {
  if (shader_) {
    zyr::FreeShaderSets(&data_);
    delete shader_;
  }
  shader_ = nullptr;
  data_ = {};
  layouts_.clear();
}

// An empty pixel module stands for a shader with a vertex stage only. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
bool ReflectionTest::Reflect(const std::vector<uint32_t>& vertex, const std::vector<uint32_t>& pixel,
                             uint32_t alignment, int errorMode) {
  Reset();
  shader_ = new zyr::ZYRShader;
  zyr::SpirvReflection vertexReflection, pixelReflection;
  EXPECT_TRUE(zyr::ReflectSpirvModule(vertex.data(), uint32_t(vertex.size()), vertexReflection));
  if (!pixel.empty()) {
    EXPECT_TRUE(zyr::ReflectSpirvModule(pixel.data(), uint32_t(pixel.size()), pixelReflection));
  }
  return zyr::BuildShaderResources(shader_, &data_, vertexReflection, pixelReflection, alignment, errorMode, layouts_);
}

// The compiled words stay in pair_ so that the caller can pass them on to ExpectMatchesOracle.
bool ReflectionTest::ReflectPair(const char* vertexText, const char* pixelText, uint32_t alignment) {
  pair_ = {};
  EXPECT_TRUE(CompilePair(vertexText, pixelText, pair_)) << pair_.log;
  return Reflect(pair_.vertex, pair_.pixel, alignment);
}

const zyr::VulkanUniformBlock* ReflectionTest::FindBlock(uint32_t set, uint32_t binding) const {
  if (set >= data_.setCount) return nullptr;
  const zyr::VulkanShaderSet& s = data_.sets[set];
  for (uint32_t b = 0; b < s.blockCount; ++b)
    if (s.blocks[b].binding == int16_t(binding)) return &s.blocks[b];
  return nullptr;
}

// An ASSERT in here ends only this function; the calling test carries on.
void ReflectionTest::ExpectMatchesOracle(const std::vector<uint32_t>& module, int16_t stage) const {
  const std::string json = ReflectSpirv(module);
  std::unique_ptr<JSONElement> root(JSONElement::ParseJSON(json.c_str()));
  ASSERT_NE(root, nullptr) << json;

  // A pixel module's inputs are varyings, not mesh attributes, so only the vertex stage is
  // compared with the shader's attribute list.
  if (stage == zyr::VulkanUniformBlock::kVertex) {
    const std::vector<const JSONElement*> inputs = Items(Field(root.get(), "inputs"));
    ASSERT_EQ(inputs.size(), shader_->m_iNumAttributes);
    for (const JSONElement* input : inputs) {
      const std::string name = Text(input, "name");
      SCOPED_TRACE(name);
      const zyr::ZYRShaderAttribute* end = shader_->m_pAttributes + shader_->m_iNumAttributes;
      // Inputs are paired by location because the two lists may differ in order. The cast gives
      // both iterators the same pointer type, which find_if requires.
      const zyr::ZYRShaderAttribute* mine = std::find_if(static_cast<const zyr::ZYRShaderAttribute*>(shader_->m_pAttributes), end, [&](const auto& a) {
        return a.location == Number(input, "location", -1);
      });
      ASSERT_NE(mine, end);
      EXPECT_EQ(mine->components, Components(Text(input, "type")));
    }
  }

  for (const JSONElement* ubo : Items(Field(root.get(), "ubos"))) {
    const uint32_t set = uint32_t(Number(ubo, "set"));
    const zyr::VulkanUniformBlock* block = FindBlock(set, uint32_t(Number(ubo, "binding")));
    ASSERT_NE(block, nullptr) << Text(ubo, "name");
    EXPECT_EQ(block->size, Number(ubo, "block_size"));
    EXPECT_TRUE(block->stages & stage);
    const zyr::VulkanShaderSet& s = data_.sets[set];
    // A set keeps the members of all its blocks in one array, with offsets counted from the start
    // of the set's buffer. The first member at or beyond the block's offset is therefore the
    // block's first: with a second block at 128 after members at 0 and 64, that is index 2.
    const uint32_t first = uint32_t(std::find_if(s.members, s.members + s.memberCount, [&](const auto& m) {
                                      return m.offset >= block->offset;
                                    }) - s.members);
    const std::vector<const JSONElement*> members = Items(Field(Field(Field(root.get(), "types"),
                                                                      Text(ubo, "type").c_str()),
                                                                "members"));
    // Keeps the loop below inside the member array.
    ASSERT_LE(first + members.size(), s.memberCount);
    for (size_t i = 0; i < members.size(); ++i) {
      SCOPED_TRACE(Text(members[i], "name"));
      const zyr::VulkanUniformMember& mine = s.members[first + i];
      // The JSON counts from the start of the block, so the block's own offset is taken off first.
      EXPECT_EQ(mine.offset - block->offset, Number(members[i], "offset"));
      EXPECT_EQ(mine.matrixStride, Number(members[i], "matrix_stride"));
      EXPECT_EQ(mine.arrayStride, Number(members[i], "array_stride"));
      const std::vector<const JSONElement*> array = Items(Field(members[i], "array"));
      // A member without an "array" key counts as one element; "float f[3]" gives 3.
      EXPECT_EQ(mine.elementCount, array.empty() ? 1 : static_cast<const JSONNumber*>(array[0])->m_iValue);
    }
  }

  for (const JSONElement* texture : Items(Field(root.get(), "textures"))) {
    SCOPED_TRACE(Text(texture, "name"));
    const uint32_t set = uint32_t(Number(texture, "set"));
    ASSERT_LT(set, data_.setCount);
    const zyr::VulkanShaderSet& s = data_.sets[set];
    EXPECT_NE(std::find(s.samplerBindings, s.samplerBindings + s.samplerCount, Number(texture, "binding")),
              s.samplerBindings + s.samplerCount);
  }
}

}  // namespace zyrtest
