// The JSON reader: text in, a tree of elements out. There is no writer. Callers walk the tree by
// type, read counts and values from the fields directly, and delete the root, which deletes
// the whole tree. Every parse error goes through the error function and gives no tree; so does
// nesting of arrays and objects deeper than 512 levels, which would otherwise exhaust the stack.
// Keys and string values are UTF-8 with their escapes resolved, \uXXXX among them (a surrogate
// pair as one character; a lone surrogate, and U+0000, as U+FFFD).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/zyrstring.h"
#include "files/jsonarena.h"

namespace zyr {

class JSONElement {
 public:
  enum Type { kUndefined = 0, kObject = 1, kArray = 2, kString = 3, kNumber = 4, kBool = 5 };

  JSONElement() = default;
  JSONElement(const JSONElement&) = delete;
  JSONElement& operator=(const JSONElement&) = delete;
  virtual ~JSONElement() = default;
  virtual int GetType() const { return kUndefined; }
  // A parse takes its elements and pairs from one arena.
  static void* operator new(size_t bytes) { return TakeJSONMemory(bytes); }
  static void operator delete(void* memory) { FreeJSONMemory(memory); }

  // The root (an object or an array), or null after an error was reported.
  static JSONElement* LoadJSONFromFile(const char* path);
  static JSONElement* ParseJSON(const char* text);
  static const char* GetTypeName(int type);

  // Links the elements of a container while it is being read; null in a finished tree.
  JSONElement* m_pNext = nullptr;
};

class JSONKeyPair {
 public:
  JSONKeyPair() = default;
  JSONKeyPair(const JSONKeyPair&) = delete;
  JSONKeyPair& operator=(const JSONKeyPair&) = delete;
  ~JSONKeyPair() { delete m_pElement; }
  // A parse takes its elements and pairs from one arena.
  static void* operator new(size_t bytes) { return TakeJSONMemory(bytes); }
  static void operator delete(void* memory) { FreeJSONMemory(memory); }

  ZYRString m_sName;
  JSONElement* m_pElement = nullptr;
  // Links the pairs of an object while it is being read; null in a finished tree.
  JSONKeyPair* m_pNext = nullptr;
};

class JSONObject : public JSONElement {
 public:
  ~JSONObject() override;
  int GetType() const override { return kObject; }
  // The value of the first pair whose name equals the key ignoring case, or null.
  JSONElement* GetElement(const char* key) const;

  uint32_t m_iNumPairs = 0;
  JSONKeyPair** m_pPairs = nullptr;
};

class JSONArray : public JSONElement {
 public:
  ~JSONArray() override;
  int GetType() const override { return kArray; }
  // Null for an index outside 0 .. count - 1.
  JSONElement* GetElement(int index) const;

  uint32_t m_iNumElements = 0;
  JSONElement** m_pElements = nullptr;
};

class JSONString : public JSONElement {
 public:
  int GetType() const override { return kString; }

  ZYRString m_sValue;
};

class JSONNumber : public JSONElement {
 public:
  int GetType() const override { return kNumber; }

  float m_fValue = 0;
  // Set only for a number written without ".", "e" or "E".
  int m_iValue = 0;
  uint32_t m_iIsInt = 0;
};

class JSONBool : public JSONElement {
 public:
  int GetType() const override { return kBool; }

  bool m_bValue = false;
};

// Answers kUndefined, as the base does.
class JSONNull : public JSONElement {};

}  // namespace zyr
