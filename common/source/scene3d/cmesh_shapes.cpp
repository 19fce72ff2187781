// Generated shapes: box, sphere, capsule, cone, cylinder, plane and the full-screen quad. Their
// vertex order, normals, texture coordinates and indices are part of the contract: collision
// faces, UV transforms and user shaders depend on them.
#include <algorithm>
#include <cmath>

#include "core/apperrors.h"
#include "core/degrees.h"
#include "core/zyrquaternion.h"
#include "scene3d/cmesh.h"

namespace zyr {

namespace {

// Appends vertices to the position, normal and uv arrays of a shape.
struct ShapeWriter {
  float* position;
  float* normal;
  float* uv;

  // Each call moves the pointers on by 3, 3 and 2 floats, so the order of the calls is the vertex
  // order, and a shape must add exactly the number of vertices it gave BeginShape.
  void Add(const ZYRVector& p, const ZYRVector& n, float u, float v) {
    *position++ = p.x, *position++ = p.y, *position++ = p.z;
    *normal++ = n.x, *normal++ = n.y, *normal++ = n.z;
    *uv++ = u, *uv++ = v;
  }
};

// A shape has at most 2^20 vertices: its counts and indices stay well within 32 bits and its
// vertex data within some 32 MB.
constexpr uint32_t kMaxShapeVertices = 1u << 20;
constexpr int kMaxSphereDivisions = 1023;                   // rows and columns: 1024 x 1024 vertices
constexpr int kMaxConeSegments = kMaxShapeVertices / 6;      // 6 vertices a segment
constexpr int kMaxCylinderSegments = kMaxShapeVertices / 12;  // 12 vertices a segment

// count raised to least and, with a warning, lowered to most.
uint32_t ShapeCount(int count, int least, int most, const char* what) {
  if (count > most) {
    ReportMessage("Warning", __FILE__, __LINE__, "%s %d reduced to %d, the most a shape may have", what, count, most);
    return uint32_t(most);
  }
  return uint32_t(std::max(count, least));
}

ZYRVector Unit(ZYRVector v) {
  v.Normalize();
  return v;
}

}  // namespace

// Replaces the mesh's attributes and sizes the new arrays; the caller then fills them and ends
// with ProcessVertexData. The counts are set before the attributes are made, as SetFloatAttribute
// is not told the number of vertices. Without indices the vertices are drawn in their own order.
void cMesh::BeginShape(uint32_t vertices, uint32_t indexTotal) {
  ClearAttributes();
  importScale = 1;
  flags |= kVisible | kCollision;
  vertexCount = vertices;
  indexCount = indexTotal;
  indices = indexTotal ? new uint32_t[indexTotal] : nullptr;
  MakeAttributes(3);
  SetFloatAttribute(0, "position", 3);
  SetFloatAttribute(1, "normal", 3);
  SetFloatAttribute(2, "uv", 2);
}

// Each face has four vertices of its own, 24 and not 8 in all, because a corner needs a different
// normal on each of its three faces.
void cMesh::CreateBox(float width, float height, float depth) {
  const float w = width / 2, h = height / 2, d = depth / 2;
  struct BoxFace {
    ZYRVector normal;
    ZYRVector corners[4];
  };
  // Corners are listed in the order of kUVs, so one uv table and one index pattern serve all six
  // faces.
  const BoxFace faces[6] = {
      {{0, 0, -1}, {{-w, h, -d}, {-w, -h, -d}, {w, h, -d}, {w, -h, -d}}},
      {{1, 0, 0}, {{w, h, -d}, {w, -h, -d}, {w, h, d}, {w, -h, d}}},
      {{0, 1, 0}, {{-w, h, d}, {-w, h, -d}, {w, h, d}, {w, h, -d}}},
      {{0, 0, 1}, {{w, h, d}, {w, -h, d}, {-w, h, d}, {-w, -h, d}}},
      {{-1, 0, 0}, {{-w, h, d}, {-w, -h, d}, {-w, h, -d}, {-w, -h, -d}}},
      {{0, -1, 0}, {{-w, -h, -d}, {-w, -h, d}, {w, -h, -d}, {w, -h, d}}},
  };
  constexpr float kUVs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  constexpr uint32_t kQuad[6] = {0, 1, 2, 2, 1, 3};
  BeginShape(24, 36);
  ShapeWriter out{attributes[0].Floats(), attributes[1].Floats(), attributes[2].Floats()};
  for (uint32_t f = 0; f < 6; ++f) {
    for (int c = 0; c < 4; ++c) out.Add(faces[f].corners[c], faces[f].normal, kUVs[c][0], kUVs[c][1]);
    for (int i = 0; i < 6; ++i) indices[6 * f + i] = 4 * f + kQuad[i];
  }
  ProcessVertexData();
}

void cMesh::CreateSphere(float diameter, int rows, int columns) {
  BeginRoundShape(diameter, rows, columns, 0, true);
  ProcessVertexData();
}

// height is the full length with both caps. A height of 3 and a diameter of 1 give an offset of 1,
// which puts the hemisphere centres at y = 1 and -1 and the tips at 1.5 and -1.5.
void cMesh::CreateCapsule(float diameter, int rows, int columns, float height, int axis) {
  BeginRoundShape(diameter, rows, columns, (height - diameter) / 2, false);
  // Built along y, then turned to x or z for axis 0 or 2; other values leave it upright. The turn
  // comes before ProcessVertexData so that stream and bounds are made from the turned vertices.
  if (axis == 0 || axis == 2) {
    ZYRQuaternion q;
    if (axis == 0)
      q.MakeFromEulerYXZ(0, 0, 90);
    else
      q.MakeFromEulerYXZ(90, 0, 0);
    RotateVertices(q.w, q.x, q.y, q.z, false);
  }
  ProcessVertexData();
}

// Lays a grid of R + 1 rings with C + 1 vertices each. The last column repeats the place of the
// first because its u is 1 and not 0. The caller must still run ProcessVertexData.
void cMesh::BeginRoundShape(float diameter, int rows, int columns, float e, bool sphere) {
  const uint32_t R = ShapeCount(rows, 2, kMaxSphereDivisions, "Rows");
  const uint32_t C = ShapeCount(columns, 3, kMaxSphereDivisions, "Columns");
  const float r = diameter / 2;
  // The two end bands have C triangles each and the R - 2 bands between them 2 C each. With 2 rows
  // and 3 columns that is 12 vertices and 18 indices.
  BeginShape((C + 1) * (R + 1), 6 * C * (R - 1));
  ShapeWriter out{attributes[0].Floats(), attributes[1].Floats(), attributes[2].Floats()};
  for (uint32_t i = 0; i <= R; ++i) {
    const float theta = float(i) * kPi / float(R);
    for (uint32_t k = 0; k <= C; ++k) {
      const float phi = -(float(k) * 2 * kPi) / float(C);
      const ZYRVector direction(std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta));
      ZYRVector p(std::sin(phi) * std::sin(theta) * r, std::cos(theta) * r, std::cos(phi) * std::sin(theta) * r);
      // A capsule's normal points from the centre of its hemisphere.
      const ZYRVector n = sphere ? ZYRVector(p.x / r, p.y / r, p.z / r) : direction;
      // Rings above the centre move up by e and the others down, so the band between the two
      // groups stretches into the straight side.
      if (!sphere) p.y += r * std::cos(theta) > 0 ? e : -e;
      float u = float(k) / float(C);
      // A pole vertex sits halfway between the two columns of its triangle: with 4 columns the
      // first has u 0.125, between 0 and 0.25.
      if (i == 0 || i == R) u += 0.5f / float(C);
      out.Add(p, n, u, float(i) / float(R));
    }
  }
  auto V = [C](uint32_t i, uint32_t k) { return i * (C + 1) + k; };
  uint32_t* index = indices;
  auto triangle = [&index](uint32_t a, uint32_t b, uint32_t c) { *index++ = a, *index++ = b, *index++ = c; };
  // One triangle per column, as the second of a pair would have two corners at the pole. The pole
  // vertices with k = C are in no triangle.
  for (uint32_t k = 0; k < C; ++k) triangle(V(0, k), V(1, k), V(1, k + 1));
  for (uint32_t i = 1; i + 2 <= R; ++i) {
    for (uint32_t k = 0; k < C; ++k) {
      triangle(V(i, k), V(i + 1, k), V(i, k + 1));
      triangle(V(i, k + 1), V(i + 1, k), V(i + 1, k + 1));
    }
  }
  for (uint32_t k = 0; k < C; ++k) triangle(V(R - 1, k), V(R, k), V(R - 1, k + 1));
}

void cMesh::CreateCone(float height, float diameter, int segments) {
  const uint32_t S = ShapeCount(segments, 3, kMaxConeSegments, "Segments");
  const float r = std::fabs(diameter) / 2, a = height, g = 2 * kPi / float(S);
  BeginShape(6 * S, 0);
  ShapeWriter out{attributes[0].Floats(), attributes[1].Floats(), attributes[2].Floats()};
  auto rim = [&](float phi) { return ZYRVector(std::sin(phi) * r, -a / 2, std::cos(phi) * r); };
  // A flat cone (height 0) is a disc facing up on its side and down below.
  const float slope = a != 0 ? r / a : 1;
  const ZYRVector base = Unit(ZYRVector(0, a != 0 ? -a : -1, 0));
  const float sign = a < 0 ? -1.0f : 1.0f;  // a negative height turns the normals inward
  // The side normal rises by radius over height. With height 2 and diameter 2 the slope is 0.5,
  // and at phi 0 the normal (0, 0.5, 1) becomes about (0, 0.447, 0.894).
  auto add = [&](const ZYRVector& p, const ZYRVector& n, float u, float v) {
    const ZYRVector unit = Unit(n);
    out.Add(p, ZYRVector(unit.x * sign, unit.y * sign, unit.z * sign), u, v);
  };
  for (uint32_t i = 1; i <= S; ++i) {
    // The last segment ends at 0 and not at -2 pi, where rounding could leave a gap between the
    // last rim point and the first.
    const float phi0 = -float(i - 1) * g, phi1 = i == S ? 0.0f : -float(i) * g;
    const float s0 = std::sin(phi0), c0 = std::cos(phi0), s1 = std::sin(phi1), c1 = std::cos(phi1);
    add(ZYRVector(0, a / 2, 0), ZYRVector(0, 1, 0), 0.5f, 0.5f);
    add(rim(phi0), ZYRVector(s0, slope, c0), s0 * 0.5f + 0.5f, c0 * 0.5f + 0.5f);
    add(rim(phi1), ZYRVector(s1, slope, c1), s1 * 0.5f + 0.5f, c1 * 0.5f + 0.5f);
    // The rim point comes before the centre here, which reverses the winding so that the base
    // faces down.
    add(rim(phi0), base, s0 * 0.5f + 0.5f, c0 * 0.5f + 0.5f);
    add(ZYRVector(0, -a / 2, 0), base, 0.5f, 0.5f);
    add(rim(phi1), base, s1 * 0.5f + 0.5f, c1 * 0.5f + 0.5f);
  }
  ProcessVertexData();
}

void cMesh::CreateCylinder(float height, float diameter, int segments) {
  const uint32_t S = ShapeCount(segments, 3, kMaxCylinderSegments, "Segments");
  const float r = std::fabs(diameter) / 2, a = height, g = 2 * kPi / float(S);
  // With a negative height s and sign cancel out: the cap at a / 2, now the lower one, keeps the
  // normal +y, which points into the body.
  const float s = a > 0 ? 1.0f : -1.0f;
  BeginShape(12 * S, 0);
  ShapeWriter out{attributes[0].Floats(), attributes[1].Floats(), attributes[2].Floats()};
  const float sign = a < 0 ? -1.0f : 1.0f;  // a negative height turns the normals inward
  auto add = [&](const ZYRVector& p, const ZYRVector& n, float u, float v) {
    out.Add(p, ZYRVector(n.x * sign, n.y * sign, n.z * sign), u, v);
  };
  auto top = [&](float phi) { return ZYRVector(std::sin(phi) * r, a / 2, std::cos(phi) * r); };
  auto bottom = [&](float phi) { return ZYRVector(std::sin(phi) * r, -a / 2, std::cos(phi) * r); };
  auto side = [](float phi) { return ZYRVector(std::sin(phi), 0, std::cos(phi)); };
  for (uint32_t i = 1; i <= S; ++i) {
    const float phi0 = -float(i - 1) * g, phi1 = i == S ? 0.0f : -float(i) * g;
    const float s0 = std::sin(phi0), c0 = std::cos(phi0), s1 = std::sin(phi1), c1 = std::cos(phi1);
    // u runs once around the side, so the last segment ends at 1 where the first starts at 0.
    const float u0 = float(i - 1) / float(S), u1 = float(i) / float(S);
    add(ZYRVector(0, a / 2, 0), ZYRVector(0, s, 0), 0.5f, 0.5f);
    add(top(phi0), ZYRVector(0, s, 0), s0 * 0.5f + 0.5f, c0 * 0.5f + 0.5f);
    add(top(phi1), ZYRVector(0, s, 0), s1 * 0.5f + 0.5f, c1 * 0.5f + 0.5f);
    add(top(phi0), side(phi0), u0, 0);
    add(bottom(phi0), side(phi0), u0, 1);
    add(bottom(phi1), side(phi1), u1, 1);
    add(top(phi0), side(phi0), u0, 0);
    add(bottom(phi1), side(phi1), u1, 1);
    add(top(phi1), side(phi1), u1, 0);
    add(bottom(phi0), ZYRVector(0, -s, 0), s0 * 0.5f + 0.5f, c0 * 0.5f + 0.5f);
    add(ZYRVector(0, -a / 2, 0), ZYRVector(0, -s, 0), 0.5f, 0.5f);
    add(bottom(phi1), ZYRVector(0, -s, 0), s1 * 0.5f + 0.5f, c1 * 0.5f + 0.5f);
  }
  ProcessVertexData();
}

void cMesh::CreatePlane(float width, float height) {
  const float w = width / 2, h = height / 2;
  BeginShape(12, 0);
  ShapeWriter out{attributes[0].Floats(), attributes[1].Floats(), attributes[2].Floats()};
  // Front with normal -z first, then the back. Taking x from side reverses the winding and keeps
  // the image from reading mirrored from behind.
  for (float side : {-1.0f, 1.0f}) {
    const ZYRVector n(0, 0, side);
    const float x = side * w;  // the back is the front mirrored in x
    out.Add({x, h, 0}, n, 0, 0);
    out.Add({x, -h, 0}, n, 0, 1);
    out.Add({-x, h, 0}, n, 1, 0);
    out.Add({-x, h, 0}, n, 1, 0);
    out.Add({x, -h, 0}, n, 0, 1);
    out.Add({-x, -h, 0}, n, 1, 1);
  }
  ProcessVertexData();
}

// Only positions, with corners at -1 and 1, the limits of the screen in clip space. Collision is
// switched off, unlike in the shapes above.
void cMesh::CreateQuad() {
  ClearAttributes();
  importScale = 1;
  flags = (flags & ~kCollision) | kVisible;
  vertexCount = 6;
  indexCount = 0;
  MakeAttributes(1);
  constexpr float kCorners[18] = {-1, 1, 0, -1, -1, 0, 1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};
  std::copy_n(kCorners, 18, SetFloatAttribute(0, "position", 3));
  ProcessVertexData();
}

}  // namespace zyr
