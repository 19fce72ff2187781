// The JSON of the file goes through the engine's own parser; names are compared exactly, as the
// library compares them.
#include "scene3d/gltfcheck.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "files/json.h"

namespace zyr {
namespace {

uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The JSON text: the whole file, or a binary file's first chunk. Empty for a binary file whose
// header the library refuses by itself.
std::string_view JsonText(std::string_view file) {
  if (file.substr(0, 4) != "glTF") return file;
  constexpr size_t kHeader = 20;
  if (file.size() < kHeader || file.substr(16, 4) != "JSON" || Word(file, 12) > file.size() - kHeader) return {};
  return file.substr(kHeader, Word(file, 12));
}

bool HasMember(const JSONElement* element, const char* name) {
  if (!element || element->GetType() != JSONElement::kObject) return false;
  const auto* object = static_cast<const JSONObject*>(element);
  for (uint32_t i = 0; i < object->m_iNumPairs; ++i)
    if (object->m_pPairs[i]->m_sName.CompareTo(name) == 0) return true;
  return false;
}

}  // namespace

std::string FindGltfDamage(std::string_view file) {
  // Up to a NUL, which binary files may pad with, as the library's parser reads it.
  const std::string text(JsonText(file));
  if (text.empty()) return {};
  const std::unique_ptr<JSONElement> root(JSONElement::ParseJSON(text.c_str()));
  if (!root) return "its JSON is damaged";
  if (root->GetType() != JSONElement::kObject) return {};
  const auto* object = static_cast<const JSONObject*>(root.get());
  for (uint32_t i = 0; i < object->m_iNumPairs; ++i) {
    const JSONKeyPair* pair = object->m_pPairs[i];
    const JSONElement* value = pair->m_pElement;
    if (pair->m_sName.CompareTo("skins") != 0 || !value || value->GetType() != JSONElement::kArray) continue;
    const auto* skins = static_cast<const JSONArray*>(value);
    for (uint32_t s = 0; s < skins->m_iNumElements; ++s)
      if (!HasMember(skins->m_pElements[s], "inverseBindMatrices"))
        return "a skin has no inverse bind matrices, which the import library cannot do without";
  }
  return {};
}

}  // namespace zyr
