/*
 * Parses the type description at the end of a Bullet file and compares its struct layouts with
 * those of another description. Parse must succeed first: it walks the bytes once through a
 * Cursor, filling the name, type, length and struct tables, and checks the indexes that the later
 * lookups use unchecked. FindStruct then turns a type name into a struct index, and SameLayout
 * takes one such index from each description. Names and types are views into the parsed bytes,
 * which must outlive the description.
 */
#include "physics3d/typedescription3d.h"

#include <cstring>

namespace zyr {
namespace {

// Reads the description front to back; a read past the end fails.
class Cursor {
 public:
  Cursor(const char* bytes, size_t size) : bytes(bytes), size(size) {}

  // Valid only while at is within size. After a failed Align at may lie past the end and this
  // difference would wrap, so callers must stop reading then.
  size_t Left() const { return size - at; }
  // The array of five is four letters and the closing zero, which is not compared. A mismatch
  // leaves the position where it was.
  bool Tag(const char (&tag)[5]) {
    if (Left() < 4 || std::memcmp(bytes + at, tag, 4) != 0) return false;
    at += 4;
    return true;
  }
  template <class T>
  bool Get(T& out) {
    if (Left() < sizeof(T)) return false;
    // Copied rather than cast, since the bytes need not be aligned for T.
    std::memcpy(&out, bytes + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  // A count, as many texts that end in a zero byte, and the padding to four bytes.
  bool Texts(std::vector<std::string_view>& out) {
    int32_t count = 0;
    // Each text takes at least its zero byte, so a count above the bytes left cannot be met;
    // refusing it here also bounds the reserve below.
    if (!Get(count) || count < 0 || size_t(count) > Left()) return false;
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      const void* end = std::memchr(bytes + at, 0, Left());
      if (!end) return false;
      out.emplace_back(bytes + at, size_t(static_cast<const char*>(end) - (bytes + at)));
      at += out.back().size() + 1;
    }
    return Align();
  }
  bool Align() {
    // Rounds up relative to the start of the description: 13 becomes 16, and 16 stays 16.
    at = (at + 3) & ~size_t(3);
    return at <= size;
  }

 private:
  const char* bytes;
  size_t size;
  size_t at = 0;
};

template <class T>
bool IsIndex(int16_t index, const std::vector<T>& items) {
  return index >= 0 && size_t(index) < items.size();
}

}  // namespace

bool TypeDescription3D::Parse(const char* bytes, size_t size) {
  Cursor in(bytes, size);
  if (!in.Tag("SDNA") || !in.Tag("NAME") || !in.Texts(names) || !in.Tag("TYPE") || !in.Texts(types) ||
      !in.Tag("TLEN"))
    return false;
  lengths.resize(types.size());
  // The lengths carry no count of their own; there is one for each type, in the same order. An odd
  // number of them leaves two bytes of padding for the Align below.
  for (int16_t& length : lengths)
    if (!in.Get(length)) return false;
  int32_t count = 0;
  // A struct takes at least four bytes, its type and its field count, so this bounds the resize by
  // the size of the input. The field count is bounded in the same way, at four bytes a field.
  if (!in.Align() || !in.Tag("STRC") || !in.Get(count) || count < 0 || size_t(count) > in.Left() / 4) return false;
  structs.resize(size_t(count));
  structOfType.assign(types.size(), -1);
  for (size_t i = 0; i < structs.size(); ++i) {
    Struct& s = structs[i];
    int16_t fieldCount = 0;
    if (!in.Get(s.type) || !in.Get(fieldCount) || !IsIndex(s.type, types) || fieldCount < 0 ||
        size_t(fieldCount) > in.Left() / 4)
      return false;
    s.fields.resize(size_t(fieldCount));
    for (Field& field : s.fields)
      if (!in.Get(field.type) || !in.Get(field.name) || !IsIndex(field.type, types) || !IsIndex(field.name, names))
        return false;
    // If two structs name the same type index, the first one is kept.
    if (structOfType[size_t(s.type)] < 0) structOfType[size_t(s.type)] = int(i);
  }
  return true;
}

int TypeDescription3D::FindStruct(std::string_view typeName) const {
  for (size_t i = 0; i < structs.size(); ++i)
    if (types[size_t(structs[i].type)] == typeName) return int(i);
  return -1;
}

bool TypeDescription3D::SameLayout(int index, const TypeDescription3D& other, int otherIndex) const {
  return SameType(structs[size_t(index)].type, other, other.structs[size_t(otherIndex)].type);
}

// Structs are compared field by field; a struct held by value, not by pointer, is compared in
// turn. One of the two descriptions is this build's, whose structs do not hold themselves, so
// the comparison ends.
bool TypeDescription3D::SameType(int type, const TypeDescription3D& other, int otherType) const {
  // Types are matched by name and length, because the same type may have different indexes in the
  // two descriptions.
  if (types[size_t(type)] != other.types[size_t(otherType)] || lengths[size_t(type)] != other.lengths[size_t(otherType)])
    return false;
  const int mine = structOfType[size_t(type)], theirs = other.structOfType[size_t(otherType)];
  // Two types that are not structs are both -1 and so equal by now; a struct on one side only is a
  // difference.
  if (mine < 0 || theirs < 0) return mine == theirs;
  const std::vector<Field>& fields = structs[size_t(mine)].fields;
  const std::vector<Field>& otherFields = other.structs[size_t(theirs)].fields;
  if (fields.size() != otherFields.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = names[size_t(fields[i].name)];
    if (name != other.names[size_t(otherFields[i].name)]) return false;
    // The field name carries the asterisk of a pointer. What it points to is not held in the
    // struct, so only the type's name has to agree; following it could also loop through structs
    // that point to each other.
    const bool same = name.find('*') != std::string_view::npos
                          ? types[size_t(fields[i].type)] == other.types[size_t(otherFields[i].type)]
                          : SameType(fields[i].type, other, otherFields[i].type);
    if (!same) return false;
  }
  return true;
}

}  // namespace zyr
