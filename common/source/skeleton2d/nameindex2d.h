// Look-ups by name that a skeleton loader builds once per load, so that a file of n names takes
// time in proportion to n: names compared exactly, and JSON member names with case ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/zyrstring.h"

namespace zyr {

class JSONElement;
class JSONObject;

// Names to the position of their first bearer. The index refers to the names it was given,
// which must outlive it.
class NameIndex2D {
 public:
  // A name already held keeps its first position.
  void Add(const ZYRString& name, int32_t position) {
    m_positions.emplace(std::string_view(name.GetStr(), name.GetNumBytes()), position);
  }
  // The position of the first bearer of exactly that name, or -1.
  int32_t Find(const char* name) const {
    const auto found = m_positions.find(name);
    return found == m_positions.end() ? -1 : found->second;
  }

 private:
  std::unordered_map<std::string_view, int32_t> m_positions;
};

// The members of one JSON object by name, found as JSONObject::GetElement finds them: the first
// whose name equals the one asked for by full case folding.
class JSONMemberIndex2D {
 public:
  explicit JSONMemberIndex2D(const JSONObject* object);
  // The member's value, or null.
  const JSONElement* Find(const ZYRString& name) const;

 private:
  std::unordered_map<std::u32string, const JSONElement*> m_members;
};

}  // namespace zyr
