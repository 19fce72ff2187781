// The JSON element tree: ownership, lookups and loading a file.
#include "files/json.h"

#include <memory>

#include "files/cfile.h"

namespace zyr {

static_assert(alignof(JSONObject) <= 8 && alignof(JSONNumber) <= 8 && alignof(JSONKeyPair) <= 8,
              "JSON memory is 8-byte aligned");

namespace {

// Deletes the contents of containers, nested ones included, by each element's type with direct
// calls. It writes nothing into the pieces it frees, and frees them all through one freer, so
// that a tree of one arena drops the arena's count once. A number, a bool or a null needs no
// destructor: its piece is only freed.
class TreeDeleter {
 public:
  void DeletePairs(JSONKeyPair** pairs, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      if (JSONKeyPair* pair = pairs[i]) {
        pair->m_sName.~ZYRString();
        Delete(pair->m_pElement);
        m_pieces.Free(pair);
      }
    }
    m_pieces.Free(pairs);
  }

  void DeleteElements(JSONElement** elements, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Delete(elements[i]);
    m_pieces.Free(elements);
  }

 private:
  void Delete(JSONElement* element) {
    if (!element) return;
    switch (element->GetType()) {
      case JSONElement::kObject: {
        const auto* object = static_cast<JSONObject*>(element);
        DeletePairs(object->m_pPairs, object->m_iNumPairs);
        break;
      }
      case JSONElement::kArray: {
        const auto* array = static_cast<JSONArray*>(element);
        DeleteElements(array->m_pElements, array->m_iNumElements);
        break;
      }
      case JSONElement::kString:
        static_cast<JSONString*>(element)->m_sValue.~ZYRString();
        break;
      default:
        break;
    }
    m_pieces.Free(element);
  }

  JSONPieceFreer m_pieces;
};

}  // namespace

JSONObject::~JSONObject() { TreeDeleter().DeletePairs(m_pPairs, m_iNumPairs); }

JSONElement* JSONObject::GetElement(const char* key) const {
  if (!key) return nullptr;
  for (uint32_t i = 0; i < m_iNumPairs; ++i) {
    if (m_pPairs[i]->m_sName.CompareCaseTo(key) == 0) return m_pPairs[i]->m_pElement;
  }
  return nullptr;
}

JSONArray::~JSONArray() { TreeDeleter().DeleteElements(m_pElements, m_iNumElements); }

JSONElement* JSONArray::GetElement(int index) const {
  if (index < 0 || uint32_t(index) >= m_iNumElements) return nullptr;
  return m_pElements[index];
}

const char* JSONElement::GetTypeName(int type) {
  static constexpr const char* kNames[] = {"Undefined", "Object", "Array", "String", "Number", "Bool"};
  return type >= 0 && type <= kBool ? kNames[type] : "Unknown";
}

JSONElement* JSONElement::LoadJSONFromFile(const char* path) {
  cFile file;
  if (!file.OpenToRead(path)) return nullptr;
  const uint32_t size = file.GetSize();
  std::unique_ptr<char[]> text(new char[size_t(size) + 1]);
  const int read = file.ReadData(text.get(), size);
  text[read > 0 ? size_t(read) : 0] = 0;
  file.Close();
  return ParseJSON(text.get());
}

}  // namespace zyr
