// The JSON of the file goes through the engine's own parser; names are compared exactly, and the
// first member of a name counts, as in the library's parser.
#include "scene3d/gltfcheck.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "files/json.h"

namespace zyr {
namespace {

uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

constexpr size_t kHeader = 20, kChunkHeader = 8;

bool IsBinary(std::string_view file) { return file.substr(0, 4) == "glTF"; }

// The JSON text: the whole file, or a binary file's first chunk.
std::string_view JsonText(std::string_view file) {
  return IsBinary(file) ? file.substr(kHeader, Word(file, 12)) : file;
}

const JSONElement* Member(const JSONElement* element, const char* name) {
  if (!element || element->GetType() != JSONElement::kObject) return nullptr;
  const auto* object = static_cast<const JSONObject*>(element);
  for (uint32_t i = 0; i < object->m_iNumPairs; ++i)
    if (object->m_pPairs[i]->m_sName.CompareTo(name) == 0) return object->m_pPairs[i]->m_pElement;
  return nullptr;
}

// The elements of an array member; none when it is missing or not an array.
std::vector<const JSONElement*> Items(const JSONElement* element, const char* name) {
  const JSONElement* member = Member(element, name);
  if (!member || member->GetType() != JSONElement::kArray) return {};
  const auto* array = static_cast<const JSONArray*>(member);
  return {array->m_pElements, array->m_pElements + array->m_iNumElements};
}

// A whole number member, from 0 up to what an int holds; the fallback when it is missing, and
// nothing when it is something else.
std::optional<int64_t> Whole(const JSONElement* element, const char* name, std::optional<int64_t> fallback) {
  const JSONElement* member = Member(element, name);
  if (!member) return fallback;
  if (member->GetType() != JSONElement::kNumber) return std::nullopt;
  const auto* number = static_cast<const JSONNumber*>(member);
  if (!number->m_iIsInt || number->m_iValue < 0 || number->m_fValue >= 2147483648.0f) return std::nullopt;
  return number->m_iValue;
}

// Bytes per element of an accessor, 0 for an unknown component or element type.
int64_t ElementBytes(const JSONElement* accessor) {
  static constexpr struct {
    int code, bytes;
  } kComponents[] = {{5120, 1}, {5121, 1}, {5122, 2}, {5123, 2}, {5125, 4}, {5126, 4}};
  static constexpr struct {
    const char* name;
    int count;
  } kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
  const std::optional<int64_t> code = Whole(accessor, "componentType", std::nullopt);
  const JSONElement* type = Member(accessor, "type");
  int64_t component = 0, count = 0;
  for (const auto& c : kComponents)
    if (code == c.code) component = c.bytes;
  if (type && type->GetType() == JSONElement::kString)
    for (const auto& t : kTypes)
      if (static_cast<const JSONString*>(type)->m_sValue.CompareTo(t.name) == 0) count = t.count;
  return component * count;
}

struct View {
  int64_t length, stride;
};

// Whether count elements of the given size, from offset with the view's stride (or packed),
// lie inside the view.
bool InsideView(const std::vector<View>& views, std::optional<int64_t> view, std::optional<int64_t> offset,
                std::optional<int64_t> count, int64_t element) {
  if (!view || *view >= int64_t(views.size()) || !offset || !count || !element) return false;
  const int64_t stride = views[*view].stride ? views[*view].stride : element;
  return *count == 0 || *offset + (*count - 1) * stride + element <= views[*view].length;
}

// The library reads an accessor's elements without comparing them with its buffer view.
bool AccessorsInsideViews(const JSONElement* root) {
  std::vector<View> views;
  for (const JSONElement* view : Items(root, "bufferViews")) {
    const std::optional<int64_t> length = Whole(view, "byteLength", std::nullopt);
    const std::optional<int64_t> stride = Whole(view, "byteStride", 0);
    if (!length || !stride) return false;
    views.push_back({*length, *stride});
  }
  for (const JSONElement* accessor : Items(root, "accessors")) {
    const int64_t element = ElementBytes(accessor);
    const std::optional<int64_t> count = Whole(accessor, "count", std::nullopt);
    const std::optional<int64_t> view = Whole(accessor, "bufferView", std::nullopt);
    if (Member(accessor, "bufferView") && !InsideView(views, view, Whole(accessor, "byteOffset", 0), count, element))
      return false;
    const JSONElement* sparse = Member(accessor, "sparse");
    if (!sparse) continue;
    const JSONElement* indices = Member(sparse, "indices");
    const JSONElement* values = Member(sparse, "values");
    const std::optional<int64_t> sparseCount = Whole(sparse, "count", std::nullopt);
    const std::optional<int64_t> indexType = Whole(indices, "componentType", std::nullopt);
    const int64_t indexBytes = indexType == 5121 ? 1 : indexType == 5123 ? 2 : indexType == 5125 ? 4 : 0;
    if (!InsideView(views, Whole(indices, "bufferView", std::nullopt), Whole(indices, "byteOffset", 0), sparseCount,
                    indexBytes) ||
        !InsideView(views, Whole(values, "bufferView", std::nullopt), Whole(values, "byteOffset", 0), sparseCount,
                    element))
      return false;
  }
  return true;
}

}  // namespace

std::string FindGltfChunkDamage(std::string_view file) {
  if (!IsBinary(file)) return {};
  if (file.size() < kHeader || Word(file, 8) != file.size() || file.substr(16, 4) != "JSON" ||
      Word(file, 12) > file.size() - kHeader)
    return "its chunks do not match its length";
  const size_t binary = kHeader + Word(file, 12), rest = file.size() - binary;
  if (rest && (rest < kChunkHeader || Word(file, binary) > rest - kChunkHeader))
    return "its chunks do not match its length";
  return {};
}

std::string FindGltfDamage(std::string_view file) {
  // Up to a NUL, which binary files may pad with, as the library's parser reads it.
  const std::string text(JsonText(file));
  if (text.empty()) return {};
  const std::unique_ptr<JSONElement> root(JSONElement::ParseJSON(text.c_str()));
  if (!root) return "its JSON is damaged";
  for (const JSONElement* skin : Items(root.get(), "skins"))
    if (!Member(skin, "inverseBindMatrices"))
      return "a skin has no inverse bind matrices, which the import library cannot do without";
  if (!AccessorsInsideViews(root.get())) return "an accessor does not lie inside its buffer view";
  return {};
}

}  // namespace zyr
