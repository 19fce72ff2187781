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
  if (start) std::memmove(line, line + start, end - start);
  line[end - start] = 0;
}

enum LineKind : uint8_t { kOther, kPositionLine, kNormalLine, kUVLine, kFaceLine };

// What a trimmed line holds, by its first characters: "v ", "vn ", "vt " or "f ".
LineKind KindOf(const char* line) {
  if (line[0] == 'f') return line[1] == ' ' ? kFaceLine : kOther;
  if (line[0] != 'v') return kOther;
  if (line[1] == ' ') return kPositionLine;
  if (!line[1] || line[2] != ' ') return kOther;
  return line[1] == 'n' ? kNormalLine : line[1] == 't' ? kUVLine : kOther;
}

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

// Up to count values from the line's remaining tokens into values; missing ones stay 0.
void ReadValues(Tokens& tokens, float* values, int count) {
  for (int i = 0; i < count; ++i) {
    const char* token = tokens.Next();
    if (!token) return;
    values[i] = ReadFloat(token);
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
  // These are the numbers the third pass gives, so the first pass notes each corner's number
  // and the third pass takes them from there. The table grows with the file so that its chains
  // stay short on large models.
  cNameRegistry tokenMap(std::max<uint32_t>(1024, lineCount));
  std::vector<uint32_t> cornerVertices;
  uint32_t positionCount = 0, normalCount = 0, uvCount = 0;
  bool hasUV1 = false;
  uint32_t indexTotal = 0;
  std::vector<LineKind> kinds(lineCount);
  for (uint32_t i = 0; i < lineCount; ++i) {
    char* line = lines[i];
    Trim(line);
    kinds[i] = KindOf(line);
    if (kinds[i] == kPositionLine) {
      ++positionCount;
    } else if (kinds[i] == kNormalLine) {
      ++normalCount;
    } else if (kinds[i] == kUVLine) {
      ++uvCount;
      hasUV1 = hasUV1 || Tokens(line).Count() > 4;
    } else if (kinds[i] == kFaceLine) {
      Tokens tokens(line);
      if (!FaceCorners(tokens)) continue;
      indexTotal += 3 * (tokens.Count() - 2);
      while (const char* token = tokens.Next()) {
        uint32_t number = tokenMap.GetItem(token);
        if (!number) {
          number = tokenMap.GetItemCount() + 1;
          tokenMap.AddItem(number, token);
        }
        cornerVertices.push_back(number - 1);
      }
    }
  }
  if (!positionCount) return Warn("no vertex position data found", fileName);
  if (!tokenMap.GetItemCount()) return Warn("no polygon data found", fileName);

  // Second pass: the raw lists and the span of the positions along y.
  ObjData raw;
  raw.positions.resize(size_t(positionCount) * 3);
  raw.normals.resize(size_t(normalCount) * 3);
  raw.uvs.resize(size_t(uvCount) * 2);
  if (hasUV1) raw.uv1s.resize(size_t(uvCount) * 2);
  float* position = raw.positions.data();
  float* normal = raw.normals.data();
  float* uv = raw.uvs.data();
  float* uv1 = raw.uv1s.data();
  float minY = 1e9f, maxY = -1e9f;
  for (uint32_t i = 0; i < lineCount; ++i) {
    if (kinds[i] == kOther || kinds[i] == kFaceLine) continue;
    Tokens tokens(lines[i]);
    tokens.Next();
    if (kinds[i] == kPositionLine) {
      ReadValues(tokens, position, 3);
      minY = std::min(minY, position[1]);
      maxY = std::max(maxY, position[1]);
      position += 3;
    } else if (kinds[i] == kNormalLine) {
      ReadValues(tokens, normal, 3);
      normal += 3;
    } else {
      ReadValues(tokens, uv, 2);
      uv += 2;
      if (hasUV1) {
        ReadValues(tokens, uv1, 2);
        uv1 += 2;
      }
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
  tokenMap.ClearAll();
  const char* failure = nullptr;
  const uint32_t* cornerVertex = cornerVertices.data();
  uint32_t made = 0, n = 0;
  for (uint32_t i = 0; i < lineCount && !failure; ++i) {
    if (kinds[i] != kFaceLine) continue;
    Tokens tokens(lines[i]);
    if (!FaceCorners(tokens)) continue;
    uint32_t corner = 0, first = 0;
    while (const char* token = tokens.Next()) {
      const uint32_t vertex = *cornerVertex++;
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
