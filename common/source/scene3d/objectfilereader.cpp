/*
 * Parses text object files, built of nested chunks of the form name { ... }, into a position, a
 * rotation and a list of meshes. Control descends from the file to the object chunk, its mesh
 * chunks and their vertex attributes. A chunk's reader starts just after the opening bracket and
 * returns the position just after the closing one, or kFailed once an error is reported, which
 * callers pass straight up. Scanning relies on the zero that ends the text, and the item text is
 * one shared buffer that the next item overwrites.
 */
#include "scene3d/objectfilereader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/zyrstring.h"
#include "files/cfile.h"
#include "zyr.h"

namespace zyr {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads as much of the text as forms a number and gives 0 if none does: "1.5x" is 1.5 and "abc" is
// 0. A malformed value is therefore not an error.
float ToFloat(const std::string& text) { return float(std::atof(text.c_str())); }

// atoi, saturated where atoi is undefined.
int ToInt(const std::string& text) {
  // Parsed in the wider type first, then clamped: "3000000000" becomes 2147483647.
  return int(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

std::string Lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool ObjectFileReader::LoadFile(const char* fileName, cObject3D* owner, ObjectFileContents& contents) {
  if (!cFile::Exists(fileName)) {
    ZYRString message;
    message.Format("Failed to load object \"%s\", file not found", fileName);
    Error(message.GetStr());
    return false;
  }
  cFile file;
  if (!file.OpenToRead(fileName)) return false;
  const uint32_t size = file.GetSize();
  // The extra byte keeps the buffer non-empty for a file of size 0, so data() is usable either
  // way.
  std::vector<char> text(size_t(size) + 1, 0);
  const int read = size ? file.ReadData(text.data(), size) : 0;
  // Only the bytes really read are passed on, and a negative result counts as none. Empty text
  // then fails as having no object data chunk.
  return LoadText(fileName, text.data(), uint32_t(std::max(read, 0)), owner, contents);
}

// Reads the first top-level chunk and nothing after it. If that is not named "Object" it is
// skipped, and the result is true with contents unchanged. On false, contents may already hold
// what was read before the error, so the caller should not use it.
bool ObjectFileReader::LoadText(const char* fileName, const char* text, uint32_t length, cObject3D* owner,
                                ObjectFileContents& contents) {
  // The reader stops at the first zero byte, which also ends a text without one.
  std::string copy(text, length);
  // The reader keeps a pointer into copy, so copy must outlive it.
  ObjectFileReader reader(fileName, copy.c_str());
  // Counted up to the first zero byte, not taken from length, so that CheckCount measures against
  // text the reader can really reach.
  reader.length_ = std::strlen(copy.c_str());
  char name[kMaxNameLength + 1];
  int64_t pos = reader.ReadChunkName(0, name);
  if (pos == kFailed) return false;
  // Reached when there is no name at all, and also when the text ends right after the bracket:
  // "Object{" has 7 characters and the returned position is 7.
  if (uint64_t(pos) >= reader.length_) {
    reader.Report("Failed to load object \"%s\", no object data chunk found", fileName);
    return false;
  }
  pos = std::strcmp(name, "Object") == 0 ? reader.ReadObjectChunk(pos, owner, contents) : reader.SkipChunk(pos);
  return pos != kFailed;
}

void ObjectFileReader::Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZYRString message;
  message.FormatV(format, args);
  va_end(args);
  Error(message.GetStr());
}

int64_t ObjectFileReader::EndOfFile() {
  Report("Failed to load object \"%s\", unexpected end of file reached, possibly missing a closing bracket }",
         fileName_);
  return kFailed;
}

// Skips blanks and comments, which run from # to the end of the line. Both inner loops stop at the
// terminating zero, so this cannot run off the text and has no failure to report.
int64_t ObjectFileReader::SkipSpace(int64_t pos) const {
  for (;;) {
    while (IsSpace(text_[pos])) ++pos;
    if (text_[pos] != '#') return pos;
    while (text_[pos] && text_[pos] != '\n') ++pos;
  }
}

// Collects characters up to the opening bracket, dropping blanks between them, so "Vertex Count {"
// reads as VertexCount. A closing bracket with no name before it ends the enclosing chunk and is
// handed back as the name "}".
int64_t ObjectFileReader::ReadChunkName(int64_t pos, char (&name)[kMaxNameLength + 1]) {
  int length = 0;
  name[0] = 0;
  for (;; ++pos) {
    pos = SkipSpace(pos);
    const char c = text_[pos];
    if (c == 0) {
      // Not an error yet, as the top level may simply be empty. Inside a chunk the empty name
      // matches nothing and goes to SkipChunk, which reports the missing bracket.
      if (!length) return pos;
      Report("Failed to load object \"%s\", unexpected end of file, perhaps a missing bracket?", fileName_);
      return kFailed;
    }
    if (c == '{') return pos + 1;
    if (c == '}') {
      if (!length) {
        std::strcpy(name, "}");
        return pos + 1;
      }
      Report(
          "Failed to load object \"%s\", file is incorrectly formatted, chunk name beginning \"%s\" contains an "
          "unexpected close bracket }",
          fileName_, name);
      return kFailed;
    }
    if (length == kMaxNameLength) {
      Report(
          "Failed to load object \"%s\", file is incorrectly formatted, chunk name beginning \"%s\" is too long "
          "(max %d)",
          fileName_, name, kMaxNameLength);
      return kFailed;
    }
    name[length++] = c;
    // Terminated after each character, because the error messages above print the unfinished name.
    name[length] = 0;
  }
}

// Leaves the position on the character that ended the item, not after it, so that ReadArray can
// tell a comma from the closing bracket. Blanks inside an item are dropped: "1 2" becomes "12".
int64_t ObjectFileReader::ReadItem(int64_t pos, bool inList) {
  item_.clear();
  for (;; ++pos) {
    pos = SkipSpace(pos);
    const char c = text_[pos];
    if (c == 0) return EndOfFile();
    if (c == '}' || (inList && c == ',')) return pos;
    item_ += c;
  }
}

int64_t ObjectFileReader::ReadInt(int64_t pos, int& value) {
  pos = ReadItem(pos, false);
  if (pos == kFailed) return kFailed;
  value = ToInt(item_);
  // ReadItem stopped on the bracket, so one more steps past it. An empty item has been read as 0.
  return pos + 1;
}

// The list must hold exactly count values. For a count of 3, "1,2}" fails at the bracket with two
// stored, and "1,2,3,4}" fails on the fourth item.
template <class T, class Convert>
int64_t ObjectFileReader::ReadArray(int64_t pos, const char* listName, T* values, uint64_t count, const char* kind,
                                    Convert convert) {
  // With no values expected, a list of no characters at all stores nothing.
  if (count == 0 && text_[SkipSpace(pos)] == '}') return SkipSpace(pos) + 1;
  for (uint64_t stored = 0;; ++stored) {
    pos = ReadItem(pos, true);
    if (pos == kFailed) return kFailed;
    // Tested before the store, so values is never written beyond count.
    if (stored == count) {
      Report("Failed to load object \"%s\", file format error, too many %s values in %s array \"%s\"", fileName_, kind,
             kind, listName);
      return kFailed;
    }
    values[stored] = convert(item_);
    if (text_[pos] == '}') {
      if (stored + 1 < count) {
        Report("Failed to load object \"%s\", file format error, not enough %s values in %s array \"%s\"", fileName_,
               kind, kind, listName);
        return kFailed;
      }
      return pos + 1;
    }
    ++pos;
  }
}

int64_t ObjectFileReader::ReadFloatArray(int64_t pos, const char* listName, float* values, uint64_t count) {
  return ReadArray(pos, listName, values, count, "float", ToFloat);
}

int64_t ObjectFileReader::ReadIntArray(int64_t pos, const char* listName, int32_t* values, uint64_t count) {
  return ReadArray(pos, listName, values, count, "integer", ToInt);
}

// Keeps what stands between the first two quotes and ignores the rest of the chunk. Without quotes
// the value is empty, which is no error.
int64_t ObjectFileReader::ReadString(int64_t pos, std::string& value) {
  value.clear();
  int quotes = 0;
  for (;; ++pos) {
    pos = SkipSpace(pos);
    const char c = text_[pos];
    if (c == 0) return EndOfFile();
    if (c == '}') return pos + 1;
    if (c == '"') {
      ++quotes;
    } else if (quotes == 1) {
      value += c;
    }
  }
}

int64_t ObjectFileReader::SkipChunk(int64_t pos) {
  bool quoted = false;
  // Starts at 1 because the chunk's own bracket is already consumed. In "a{b}c}" the depth goes 1,
  // 2, 1, 0, and the position after the last bracket is returned. Brackets between quotes do not
  // count.
  for (int depth = 1;; ++pos) {
    const char c = text_[pos];
    // Tested before the quotes, so an unclosed quote still ends at the end of the text.
    if (c == 0) return EndOfFile();
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return pos + 1;
  }
}

bool ObjectFileReader::CheckCount(int64_t pos, const char* listName, int64_t count) {
  // A list of n values needs n - 1 commas and its "}".
  if (count >= 0 && uint64_t(count) <= length_ - uint64_t(pos)) return true;
  Report("Failed to load object \"%s\", file format error, invalid value count %lld for array \"%s\"", fileName_,
         static_cast<long long>(count), listName);
  return false;
}

int64_t ObjectFileReader::ReadObjectChunk(int64_t pos, cObject3D* owner, ObjectFileContents& contents) {
  char name[kMaxNameLength + 1];
  for (;;) {
    pos = ReadChunkName(pos, name);
    if (pos == kFailed) return kFailed;
    if (std::strcmp(name, "}") == 0) return pos;
    if (std::strcmp(name, "Position") == 0) {
      // Read into a local first, so a list that fails halfway leaves the earlier position alone.
      // If the chunk is repeated, the last one wins.
      float xyz[3];
      pos = ReadFloatArray(pos, "Position", xyz, 3);
      if (pos != kFailed) {
        std::copy_n(xyz, 3, contents.position);
        contents.hasPosition = true;
      }
    } else if (std::strcmp(name, "RotationQuat") == 0) {
      float wxyz[4];
      pos = ReadFloatArray(pos, "RotationQuat", wxyz, 4);
      if (pos != kFailed) {
        std::copy_n(wxyz, 4, contents.rotation);
        contents.hasRotation = true;
      }
    } else if (std::strcmp(name, "VertexAttrib") == 0) {
      Report("ZYO format has changed to require a Mesh tag around vertex data");
      // Reported but not fatal: reading goes on after the chunk.
      pos = SkipChunk(pos);
    } else if (std::strcmp(name, "Mesh") == 0) {
      // Owned here until it is complete, so a failed mesh is freed and contents only receives
      // whole ones.
      auto mesh = std::make_unique<cMesh>(owner);
      pos = ReadMeshChunk(pos, *mesh);
      if (pos != kFailed) contents.meshes.push_back(std::move(mesh));
    } else {
      pos = SkipChunk(pos);
    }
    if (pos == kFailed) return kFailed;
  }
}

// VertexCount and IndexCount must come before the lists that depend on them. Both start at 0, so a
// list with values placed ahead of its count fails as having too many.
int64_t ObjectFileReader::ReadMeshChunk(int64_t pos, cMesh& mesh) {
  // Attributes are kept here until the chunk closes and its checks pass.
  std::vector<std::unique_ptr<cVertexAttrib>> attributes;
  // Runs parallel to attributes and remembers how much data each was filled with. If VertexCount
  // is 4 when the data is read and 5 later, CheckMesh sees the difference.
  std::vector<uint64_t> dataBytes;
  int vertexCount = 0, indexCount = 0;
  uint64_t indicesRead = 0;
  char name[kMaxNameLength + 1];
  for (;;) {
    pos = ReadChunkName(pos, name);
    if (pos == kFailed) return kFailed;
    if (std::strcmp(name, "}") == 0) break;
    if (std::strcmp(name, "VertexCount") == 0 || std::strcmp(name, "IndexCount") == 0) {
      int& count = name[0] == 'V' ? vertexCount : indexCount;
      pos = ReadInt(pos, count);
      // Only a negative count is refused here, with CheckCount called for its message. Larger ones
      // are measured when their list is read.
      if (pos != kFailed && count < 0 && !CheckCount(pos, name, count)) return kFailed;
    } else if (std::strcmp(name, "VertexAttrib") == 0) {
      // The mesh counts its attributes in a uint8_t, which holds no more than 255.
      if (attributes.size() == 255) {
        Report("Failed to load object \"%s\", a mesh cannot have more than 255 vertex attributes", fileName_);
        return kFailed;
      }
      auto attribute = std::make_unique<cVertexAttrib>();
      bool valid = true;
      uint64_t bytes = 0;
      pos = ReadVertexAttribChunk(pos, vertexCount, *attribute, valid, bytes);
      // An attribute marked invalid is dropped while the rest of the mesh is still read.
      if (pos != kFailed && valid) {
        dataBytes.push_back(bytes);
        attributes.push_back(std::move(attribute));
      }
    } else if (std::strcmp(name, "Indices") == 0) {
      if (!CheckCount(pos, "Indices", indexCount)) return kFailed;
      // A second Indices chunk replaces the first.
      delete[] mesh.indices;
      mesh.indices = new uint32_t[size_t(indexCount)];
      indicesRead = uint64_t(indexCount);
      // Negative numbers land in the unsigned array as huge ones, -1 as 4294967295, and CheckMesh
      // then refuses them as out of range.
      pos = ReadIntArray(pos, "Indices", reinterpret_cast<int32_t*>(mesh.indices), indicesRead);
    } else {
      pos = SkipChunk(pos);
    }
    if (pos == kFailed) return kFailed;
  }

  mesh.vertexCount = uint32_t(vertexCount);
  mesh.indexCount = uint32_t(indexCount);
  mesh.MakeAttributes(uint8_t(attributes.size()));
  for (size_t a = 0; a < attributes.size(); ++a) {
    cVertexAttrib& to = mesh.attributes[a];
    cVertexAttrib& from = *attributes[a];
    // Swapped, not copied, so each buffer has one owner when the temporary attributes are
    // destroyed.
    std::swap(to.data, from.data);
    std::swap(to.name, from.name);
    to.type = from.type;
    to.components = from.components;
    to.normalize = from.normalize;
    if (!to.name) to.SetName("");
  }
  // Must come before the steps below, so that vertex processing meets only data and indices that
  // match the counts.
  if (!CheckMesh(mesh, dataBytes, indicesRead)) return kFailed;
  for (uint8_t a = 0; a < mesh.attributeCount; ++a) mesh.AssignAttribute(mesh.attributes[a].name, a);
  mesh.ProcessVertexData();
  return pos;
}

bool ObjectFileReader::CheckMesh(const cMesh& mesh, const std::vector<uint64_t>& dataBytes, uint64_t indicesRead) {
  for (uint8_t a = 0; a < mesh.attributeCount; ++a) {
    const cVertexAttrib& attribute = mesh.attributes[a];
    // Multiplied in 64 bits, so a large vertex count cannot wrap round to a matching size.
    if (!attribute.data || dataBytes[a] != uint64_t(mesh.vertexCount) * attribute.BytesPerVertex()) {
      Report("Failed to load object \"%s\", vertex attribute \"%s\" does not hold data for %u vertices", fileName_,
             attribute.name, mesh.vertexCount);
      return false;
    }
  }
  if (mesh.indexCount && (!mesh.indices || indicesRead != mesh.indexCount)) {
    Report("Failed to load object \"%s\", the mesh's \"Indices\" do not hold %u indices", fileName_, mesh.indexCount);
    return false;
  }
  // With 4 vertices the valid indices are 0 to 3. A mesh with an index count of 0 passes without
  // an Indices chunk.
  for (uint32_t i = 0; i < mesh.indexCount; ++i) {
    if (mesh.indices[i] >= mesh.vertexCount) {
      Report("Failed to load object \"%s\", mesh index %u is not below the vertex count %u", fileName_, mesh.indices[i],
             mesh.vertexCount);
      return false;
    }
  }
  return true;
}

// Type and Components have to precede Data, which is sized by them; without them four floats per
// vertex are assumed. An unknown type or bad component count clears valid, and the remaining
// chunks are skipped up to the closing bracket so the caller can carry on after it.
int64_t ObjectFileReader::ReadVertexAttribChunk(int64_t pos, int vertexCount, cVertexAttrib& attribute, bool& valid,
                                                uint64_t& dataBytes) {
  attribute.type = cVertexAttrib::kFloat;
  attribute.components = 4;
  attribute.normalize = 0;
  std::string text;
  char name[kMaxNameLength + 1];
  for (;;) {
    pos = ReadChunkName(pos, name);
    if (pos == kFailed) return kFailed;
    if (std::strcmp(name, "}") == 0) return pos;
    if (!valid) {
      pos = SkipChunk(pos);
    } else if (std::strcmp(name, "Name") == 0) {
      pos = ReadString(pos, text);
      attribute.SetName(text.c_str());
    } else if (std::strcmp(name, "Type") == 0) {
      pos = ReadString(pos, text);
      text = Lowered(text);
      if (text == "float" || text == "ubyte") {
        attribute.type = text == "float" ? cVertexAttrib::kFloat : cVertexAttrib::kUnsignedByte;
      } else {
        valid = false;
      }
    } else if (std::strcmp(name, "Components") == 0) {
      int components = 0;
      pos = ReadInt(pos, components);
      valid = components >= 1 && components <= 4;
      if (valid) attribute.components = uint8_t(components);
    } else if (std::strcmp(name, "Normalize") == 0) {
      pos = ReadString(pos, text);
      attribute.normalize = Lowered(text) == "yes";
    } else if (std::strcmp(name, "Data") == 0) {
      // Widened before multiplying: 2000000000 vertices of 4 components make 8000000000, too much
      // for an int. The check below must come before Allocate.
      const int64_t count = int64_t(vertexCount) * attribute.components;
      if (!CheckCount(pos, "VertexAttrib:Data", count)) return kFailed;
      attribute.Allocate(uint32_t(vertexCount));
      dataBytes = uint64_t(vertexCount) * attribute.BytesPerVertex();
      if (attribute.type == cVertexAttrib::kFloat) {
        pos = ReadFloatArray(pos, "VertexAttrib:Data", attribute.Floats(), uint64_t(count));
      } else {
        // ReadIntArray stores 32-bit values, so bytes pass through a temporary list. The cast
        // keeps the low 8 bits: 255 stays 255 and 256 becomes 0.
        std::vector<int32_t> values(static_cast<size_t>(count));
        pos = ReadIntArray(pos, "VertexAttrib:Data", values.data(), uint64_t(count));
        for (int64_t i = 0; i < count; ++i) attribute.Bytes()[i] = uint8_t(values[i]);
      }
    } else {
      pos = SkipChunk(pos);
    }
    if (pos == kFailed) return kFailed;
  }
}

}  // namespace zyr
