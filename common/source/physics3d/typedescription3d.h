// Bullet's type description, the last chunk of its files: the field names, the type names with
// their lengths, and the fields of each struct. Files written by other Bullet versions carry
// other descriptions; a struct can still be read as this build lays it out when its layout in
// the file is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zyr {

class TypeDescription3D {
 public:
  // False when the bytes are not a whole description; every count and index is checked.
  bool Parse(const char* bytes, size_t size);
  // The index of the struct of the type name, or -1.
  int FindStruct(std::string_view typeName) const;
  // True when the struct at index lays out the same fields, of the same types and lengths, as
  // other's struct at otherIndex, down through the structs it holds.
  bool SameLayout(int index, const TypeDescription3D& other, int otherIndex) const;

 private:
  struct Field {
    int16_t type;
    int16_t name;
  };
  struct Struct {
    int16_t type;
    std::vector<Field> fields;
  };

  bool SameType(int type, const TypeDescription3D& other, int otherType) const;

  std::vector<std::string_view> names;
  std::vector<std::string_view> types;
  std::vector<int16_t> lengths;  // by type
  std::vector<Struct> structs;
  std::vector<int> structOfType;  // -1 for types that are not structs
};

}  // namespace zyr
