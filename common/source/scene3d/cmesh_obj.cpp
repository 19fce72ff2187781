// The Wavefront OBJ reader: positions, normals, one or two texture coordinate sets and polygon
// faces become one indexed triangle list whose vertices are the file's distinct face tokens.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "scene3d/cmesh.h"

namespace zyr {

namespace {

bool IsTrimmed(char c) { return c == '\r' || c == '\n' || c == ' '; }

// Cuts "\r\n " from both ends of the line, in place (the line keeps its address).
void Trim(char* line) {
  size_t start = 0;
  while (IsTrimmed(line[start])) ++start;
  size_t end = start + std::strlen(line + start);
  while (end > start && IsTrimmed(line[end - 1])) --end;
  std::memmove(line, line + start, end - start);
  line[end - start] = 0;
}

bool Starts(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// The blank-separated tokens of a line, empty ones skipped. Each token is terminated in place
// until the next call, and the line is whole again when the reader ends.
class Tokens {
 public:
  explicit Tokens(char* line) : next_(line) {}
  ~Tokens() { Restore(); }
  Tokens(const Tokens&) = delete;
  Tokens& operator=(const Tokens&) = delete;

  char* Next() {
    Restore();
    char* p = next_;
    while (*p == ' ') ++p;
    if (!*p) return nullptr;
    char* end = p;
    while (*end && *end != ' ') ++end;
    if (*end) {
      cut_ = end;
      *end = 0;
      next_ = end + 1;
    } else {
      next_ = end;
    }
    return p;
  }

  // The number of tokens left, counted from the line's current place.
  uint32_t Count() const {
    uint32_t count = 0;
    for (const char* p = next_; *p;) {
      while (*p == ' ') ++p;
      if (!*p) break;
      ++count;
      while (*p && *p != ' ') ++p;
    }
    return count;
  }

 private:
  void Restore() {
    if (cut_) *cut_ = ' ';
    cut_ = nullptr;
  }

  char* next_;
  char* cut_ = nullptr;
};

// atof of the token, with the common decimal forms read by the faster from_chars.
float ReadFloat(const char* token) {
  const char* end = token + std::strlen(token);
  float value = 0;
  const std::from_chars_result read = std::from_chars(token + (*token == '+'), end, value);
  if (read.ec == std::errc() && read.ptr == end) return value;
  return float(std::atof(token));
}

// The face tokens' indices, atoi-like: a part without digits reads as 0.
long ReadIndex(const char* text) { return std::strtol(text, nullptr, 10); }

void Warn(const char* what, const char* fileName) {
  ReportMessage("Warning", __FILE__, __LINE__, "Failed to load object \"%s\", %s", fileName, what);
}

// The raw lists of the second pass (x, y, z per position and normal; u, v and u2, w2 per
// texture coordinate) and the mesh attributes the third pass fills from them.
struct ObjData {
  std::vector<float> positions, normals, uvs, uv1s;
  float* position = nullptr;
  float* normal = nullptr;
  float* uv = nullptr;
  float* uv1 = nullptr;

  // Sets the vertex from its face token: p, p/t, p/t/n or p//n. Returns the failure, or null.
  const char* FillVertex(const char* token, uint32_t vertex) const;
};

bool InRange(long index, size_t listSize, size_t width) { return index >= 1 && size_t(index) <= listSize / width; }

const char* ObjData::FillVertex(const char* token, uint32_t vertex) const {
  const long p = ReadIndex(token);
  if (!InRange(p, positions.size(), 3)) return "position index out of range";
  const float* from = &positions[size_t(p - 1) * 3];
  float* to = position + size_t(vertex) * 3;
  to[0] = from[0];
  to[1] = from[1];
  to[2] = -from[2];

  const char* slash = std::strchr(token, '/');
  if (!slash) return nullptr;
  const char* normalText = slash + 2;
  if (slash[1] != '/') {
    const long t = ReadIndex(slash + 1);
    if (!InRange(t, uvs.size(), 2)) return "texture coordinate index out of range";
    uv[size_t(vertex) * 2] = uvs[size_t(t - 1) * 2];
    uv[size_t(vertex) * 2 + 1] = 1 - uvs[size_t(t - 1) * 2 + 1];
    if (uv1) {
      uv1[size_t(vertex) * 2] = uv1s[size_t(t - 1) * 2];
      uv1[size_t(vertex) * 2 + 1] = 1 - uv1s[size_t(t - 1) * 2 + 1];
    }
    normalText = std::strchr(slash + 1, '/');
    if (!normalText) return nullptr;
    ++normalText;
  }
  const long n = ReadIndex(normalText);
  if (!InRange(n, normals.size(), 3)) return "normal index out of range";
  const float* v = &normals[size_t(n - 1) * 3];
  float x = v[0], y = v[1], z = -v[2];
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length > 0.00001f) {
    x /= length;
    y /= length;
    z /= length;
  } else {
    y = 1;
  }
  float* out = normal + size_t(vertex) * 3;
  out[0] = x;
  out[1] = y;
  out[2] = z;
  return nullptr;
}

// Up to count values from the line's remaining tokens; missing ones stay 0.
void ReadValues(Tokens& tokens, std::vector<float>& list, int count) {
  const size_t first = list.size();
  list.resize(first + count, 0.0f);
  for (int i = 0; i < count; ++i) {
    const char* token = tokens.Next();
    if (!token) return;
    list[first + i] = ReadFloat(token);
  }
}

// The line's tokens after its first when it is a face of at least three corners.
bool FaceCorners(Tokens& tokens) {
  tokens.Next();
  return tokens.Count() >= 3;
}

}  // namespace

void cMesh::LoadOBJ(uint32_t lineCount, char** lines, float height, const char* fileName) {
  ClearAttributes();
  vertexCount = 0;
  indexCount = 0;
  importScale = 1;
  primitive = kPrimitiveTriangleList;
  flags |= kVisible | kCollision;

  // First pass: counts, and every distinct face token numbered in the order the faces meet it.
  // The numbers are the ones the third pass gives, so it only looks them up. The table grows
  // with the file so that its chains stay short on large models.
  cNameRegistry tokenMap(std::max<uint32_t>(1024, lineCount));
  uint32_t positionCount = 0, normalCount = 0, uvCount = 0;
  bool hasUV1 = false;
  uint32_t indexTotal = 0;
  for (uint32_t i = 0; i < lineCount; ++i) {
    char* line = lines[i];
    Trim(line);
    if (Starts(line, "v ")) {
      ++positionCount;
    } else if (Starts(line, "vn ")) {
      ++normalCount;
    } else if (Starts(line, "vt ")) {
      ++uvCount;
      hasUV1 = hasUV1 || Tokens(line).Count() > 4;
    } else if (Starts(line, "f ")) {
      Tokens tokens(line);
      if (!FaceCorners(tokens)) continue;
      indexTotal += 3 * (tokens.Count() - 2);
      while (const char* token = tokens.Next()) {
        if (!tokenMap.GetItem(token)) tokenMap.AddItem(tokenMap.GetItemCount() + 1, token);
      }
    }
  }
  if (!positionCount) return Warn("no vertex position data found", fileName);
  if (!tokenMap.GetItemCount()) return Warn("no polygon data found", fileName);

  // Second pass: the raw lists and the span of the positions along y.
  ObjData raw;
  raw.positions.reserve(size_t(positionCount) * 3);
  raw.normals.reserve(size_t(normalCount) * 3);
  raw.uvs.reserve(size_t(uvCount) * 2);
  if (hasUV1) raw.uv1s.reserve(size_t(uvCount) * 2);
  float minY = 1e9f, maxY = -1e9f;
  for (uint32_t i = 0; i < lineCount; ++i) {
    char* line = lines[i];
    if (Starts(line, "v ")) {
      Tokens tokens(line);
      tokens.Next();
      ReadValues(tokens, raw.positions, 3);
      const float y = raw.positions[raw.positions.size() - 2];
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    } else if (Starts(line, "vn ")) {
      Tokens tokens(line);
      tokens.Next();
      ReadValues(tokens, raw.normals, 3);
    } else if (Starts(line, "vt ")) {
      Tokens tokens(line);
      tokens.Next();
      ReadValues(tokens, raw.uvs, 2);
      if (hasUV1) ReadValues(tokens, raw.uv1s, 2);
    }
  }
  if (height > 0 && maxY > minY) {
    const float scale = height / (maxY - minY);
    for (float& value : raw.positions) value *= scale;
  }

  vertexCount = tokenMap.GetItemCount();
  MakeAttributes(uint8_t(1 + (normalCount > 0) + (uvCount > 0) + hasUV1));
  int next = 0;
  raw.position = SetFloatAttribute(next++, "position", 3);
  if (normalCount) raw.normal = SetFloatAttribute(next++, "normal", 3);
  if (uvCount) raw.uv = SetFloatAttribute(next++, "uv", 2);
  if (hasUV1) raw.uv1 = SetFloatAttribute(next++, "uv1", 2);
  indices = new uint32_t[indexTotal];

  // Third pass: the fans (first, previous, current) of every face, and each vertex's values
  // when its token first appears.
  const char* failure = nullptr;
  uint32_t made = 0, n = 0;
  for (uint32_t i = 0; i < lineCount && !failure; ++i) {
    if (!Starts(lines[i], "f ")) continue;
    Tokens tokens(lines[i]);
    if (!FaceCorners(tokens)) continue;
    uint32_t corner = 0, first = 0;
    while (const char* token = tokens.Next()) {
      const uint32_t vertex = tokenMap.GetItem(token) - 1;
      if (corner >= 3) {
        indices[n] = first;
        indices[n + 1] = indices[n - 1];
        n += 2;
      }
      if (corner++ == 0) first = vertex;
      indices[n++] = vertex;
      if (vertex < made) continue;
      ++made;
      failure = raw.FillVertex(token, vertex);
      if (failure) break;
    }
  }
  if (failure) {
    ClearAttributes();
    vertexCount = 0;
    return Warn(failure, fileName);
  }
  indexCount = indexTotal;
  ProcessVertexData();
}

}  // namespace zyr
