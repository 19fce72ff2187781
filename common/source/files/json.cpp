// The JSON element tree: ownership, lookups and loading a file.
#include "files/json.h"

#include <memory>

#include "files/cfile.h"

namespace zyr {

static_assert(alignof(JSONObject) <= 8 && alignof(JSONNumber) <= 8 && alignof(JSONKeyPair) <= 8,
              "JSON memory is 8-byte aligned");

namespace {

// Deletes a container's items and frees their array. Every piece's memory goes the way its class's
// delete sends it, but a run of pieces from one arena drops the arena's count once.
template <class T>
void DeleteAll(T** items, uint32_t count) {
  JSONPieceFreer pieces;
  for (uint32_t i = 0; i < count; ++i) {
    if (T* item = items[i]) {
      item->~T();
      pieces.Free(item);
    }
  }
  pieces.Free(items);
}

}  // namespace

JSONObject::~JSONObject() { DeleteAll(m_pPairs, m_iNumPairs); }

JSONElement* JSONObject::GetElement(const char* key) const {
  if (!key) return nullptr;
  for (uint32_t i = 0; i < m_iNumPairs; ++i) {
    if (m_pPairs[i]->m_sName.CompareCaseTo(key) == 0) return m_pPairs[i]->m_pElement;
  }
  return nullptr;
}

JSONArray::~JSONArray() { DeleteAll(m_pElements, m_iNumElements); }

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
