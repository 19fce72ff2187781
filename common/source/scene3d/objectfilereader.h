// The engine's text object format (".zyo"): one "Object" chunk with its position, rotation and
// meshes, each mesh with counts, indices and named vertex attributes. Chunks are a name, "{",
// content and "}"; content is nested chunks, one value, a list split at "," or a quoted string.
// Whitespace is dropped everywhere and "#" comments run to the end of the line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene3d/cmesh.h"

namespace zyr {

class cObject3D;

// What a file gives the object: the position and rotation it set, and the meshes it closed,
// in file order. The object loader applies them all, also after an error.
struct ObjectFileContents {
  bool hasPosition = false, hasRotation = false;
  float position[3] = {0, 0, 0};
  float rotation[4] = {1, 0, 0, 0};  // w, x, y, z
  std::vector<std::unique_ptr<cMesh>> meshes;
};

class ObjectFileReader {
 public:
  // Reads the file by the engine's path rules into contents, its meshes owned by owner.
  // Returns true when the file was read without error (the object then builds its collision
  // tree); every error is reported once and ends the read.
  static bool LoadFile(const char* fileName, cObject3D* owner, ObjectFileContents& contents);
  // The same for the file's text, of length bytes.
  static bool LoadText(const char* fileName, const char* text, uint32_t length, cObject3D* owner,
                       ObjectFileContents& contents);

 private:
  // Each step takes the position it starts at and returns the position after what it read,
  // or kFailed after the report.
  static constexpr int64_t kFailed = -1;
  static constexpr int kMaxNameLength = 30;

  ObjectFileReader(const char* fileName, const char* text) : fileName_(fileName), text_(text) {}

  int64_t ReadChunkName(int64_t pos, char (&name)[kMaxNameLength + 1]);
  int64_t ReadInt(int64_t pos, int& value);
  int64_t ReadFloatArray(int64_t pos, const char* listName, float* values, uint64_t count);
  int64_t ReadIntArray(int64_t pos, const char* listName, int32_t* values, uint64_t count);
  int64_t ReadString(int64_t pos, std::string& value);
  int64_t SkipChunk(int64_t pos);
  int64_t ReadObjectChunk(int64_t pos, cObject3D* owner, ObjectFileContents& contents);
  int64_t ReadMeshChunk(int64_t pos, cMesh& mesh);
  // dataBytes receives the size of the data read, for the mesh's closing checks.
  int64_t ReadVertexAttribChunk(int64_t pos, int vertexCount, cVertexAttrib& attribute, bool& valid,
                                uint64_t& dataBytes);

  // The text of one value up to "}" (or a list item up to "," too), whitespace and comments
  // dropped; the position of the character that ended it, or kFailed at the end of the text.
  int64_t ReadItem(int64_t pos, bool inList);
  template <class T, class Convert>
  int64_t ReadArray(int64_t pos, const char* listName, T* values, uint64_t count, const char* kind, Convert convert);
  // False, after the report, unless count values of a list can fit the rest of the text.
  bool CheckCount(int64_t pos, const char* listName, int64_t count);
  // A mesh chunk's closing checks: data for every vertex, the index list whole and in range.
  bool CheckMesh(const cMesh& mesh, const std::vector<uint64_t>& dataBytes, uint64_t indicesRead);
  int64_t SkipSpace(int64_t pos) const;
  int64_t EndOfFile();
  void Report(const char* format, ...);

  const char* fileName_;
  const char* text_;  // zero-terminated
  uint64_t length_ = 0;
  std::string item_;
};

}  // namespace zyr
