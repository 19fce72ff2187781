// Reading a shape file. The file is outside input, so nothing in it is followed unchecked: the
// chunks must lie within the bytes, and each struct read must be laid out in the file's type
// description as in this Bullet build's (the description as a whole differs between versions);
// every pointer must name a chunk of the struct it points to, holding as many elements as the
// counts say; values must be finite. The shape is then built here, as the engine builds its own
// shapes (a mesh's tree and edge information are built anew rather than read). The edge
// information compares each triangle with those its bounds overlap, which takes time quadratic in
// the triangles when they pile up: it is built only when that work stays in proportion to the
// file's size.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btHashMap.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "physics3d/shapefiles3d.h"
#include "physics3d/shapes3d.h"
#include "physics3d/typedescription3d.h"

namespace zyr {
namespace {

constexpr size_t kHeaderBytes = 12;  // "BULLETf-v" (float, 8-byte pointers, little endian) and the version
constexpr int kMaxCompoundDepth = 32;  // a compound naming itself as a child ends here
// The steps building a mesh's edge information may take per byte of the file. Each triangle is
// looked up in the mesh's tree; a step visits a node of it. In a mesh whose triangles meet only
// their neighbours a lookup takes a few dozen steps, and each triangle takes at least 8 bytes of
// the file (its indices; saved meshes also hold their tree and edges).
constexpr int64_t kEdgeStepsPerByte = 16;

// A chunk header as a 64-bit Bullet writes it.
struct ChunkHeader {
  int32_t code;
  int32_t length;
  uint64_t oldPointer;
  int32_t structIndex;
  int32_t count;
};
static_assert(sizeof(ChunkHeader) == 24);

struct Chunk {
  const char* data;
  int32_t length;
  int32_t structIndex;
};

// The structs the reader reads.
constexpr std::string_view kReadStructs[] = {
    "btConvexInternalShapeData", "btCapsuleShapeData",         "btConeShapeData",
    "btCylinderShapeData",       "btConvexHullShapeData",      "btCompoundShapeData",
    "btCompoundShapeChildData",  "btTriangleMeshShapeData",    "btMeshPartData",
    "btVector3FloatData",        "btVector3DoubleData",        "btIntIndexData",
    "btShortIntIndexData",       "btShortIntIndexTripletData", "btCharIndexTripletData"};
constexpr size_t kReadStructCount = std::size(kReadStructs);

const TypeDescription3D& ThisBuildsTypes() {
  static const TypeDescription3D types = [] {
    TypeDescription3D parsed;
    parsed.Parse(sBulletDNAstr64, size_t(sBulletDNAlen64));
    return parsed;
  }();
  return types;
}

// A mesh part's indices: one per element, or three (a triangle's) per element; 16-bit ones
// unsigned.
template <class Index>
constexpr int kIndicesPerElement = std::is_same_v<Index, btIntIndexData> || std::is_same_v<Index, btShortIntIndexData> ? 1 : 3;
int IndexValue(const btIntIndexData& data, int) { return data.m_value; }
int IndexValue(const btShortIntIndexData& data, int) { return uint16_t(data.m_value); }
int IndexValue(const btShortIntIndexTripletData& data, int corner) { return uint16_t(data.m_values[corner]); }
int IndexValue(const btCharIndexTripletData& data, int corner) { return data.m_values[corner]; }

bool IsFinite(float value) { return std::isfinite(value); }
bool IsFinite(const btVector3& v) { return IsFinite(v.x()) && IsFinite(v.y()) && IsFinite(v.z()); }
bool IsFinite(const btTransform& t) {
  return IsFinite(t.getOrigin()) && IsFinite(t.getBasis()[0]) && IsFinite(t.getBasis()[1]) && IsFinite(t.getBasis()[2]);
}
void PointFromData(btVector3& point, const btVector3FloatData& data) { point.deSerializeFloat(data); }
void PointFromData(btVector3& point, const btVector3DoubleData& data) { point.deSerializeDouble(data); }
bool IsScaling(const btVector3& s) { return IsFinite(s) && s.x() != 0 && s.y() != 0 && s.z() != 0; }

// The nodes of the tree a lookup of the bounds visits, walking it as Bullet does, counted up to
// past limit.
int64_t LookupSteps(const QuantizedNodeArray& nodes, const unsigned short* low, const unsigned short* high,
                    int64_t limit) {
  int64_t steps = 0;
  for (int i = 0; i < nodes.size() && steps <= limit; ++steps) {
    const btQuantizedBvhNode& node = nodes[i];
    const bool overlaps = testQuantizedAabbAgainstQuantizedAabb(low, high, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
    i += overlaps || node.isLeafNode() ? 1 : node.getEscapeIndex();
  }
  return steps;
}

// The steps building the mesh's edge information takes, counted up to past limit: it looks up
// each triangle's bounds (a leaf's) to compare the triangle with those it overlaps.
int64_t EdgeSteps(btBvhTriangleMeshShape& shape, int64_t limit) {
  const QuantizedNodeArray& nodes = shape.getOptimizedBvh()->getQuantizedNodeArray();
  int64_t steps = 0;
  for (int i = 0; i < nodes.size() && steps <= limit; ++i)
    if (nodes[i].isLeafNode())
      steps += LookupSteps(nodes, nodes[i].m_quantizedAabbMin, nodes[i].m_quantizedAabbMax, limit - steps);
  return steps;
}

class ShapeFileReader {
 public:
  // The budget bounds the work a file can ask for (points, triangles, children, shapes built)
  // by its size, however its chunks refer to each other.
  ShapeFileReader(size_t size, ShapeFileReading3D& reading)
      : budget(int64_t(size)), edgeSteps(int64_t(size) * kEdgeStepsPerByte), reading(reading) {}

  // False when the bytes are not a Bullet file in single precision with 64-bit pointers.
  bool Parse(const char* bytes, size_t size);
  // The file's first shape chunk, or null.
  const Chunk* FirstShape() const { return firstShape < 0 ? nullptr : &chunks[firstShape]; }
  // The shape of a shape chunk, or null when the chunk is damaged or of a type not read.
  btCollisionShape* Build(const Chunk& chunk, int depth);

 private:
  // True when the chunk holds the struct of that name, laid out as in this build.
  bool Holds(const Chunk& chunk, std::string_view structName) const {
    for (size_t i = 0; i < kReadStructCount; ++i)
      if (kReadStructs[i] == structName) return fileStruct[i] >= 0 && chunk.structIndex == fileStruct[i];
    return false;
  }
  // Finds the file's index of each struct read.
  bool MatchStructs(const char* description, size_t size);
  template <class T>
  bool Read(const Chunk& chunk, int64_t index, T& out) const {
    if (index < 0 || size_t(chunk.length) / sizeof(T) <= size_t(index)) return false;
    std::memcpy(&out, chunk.data + size_t(index) * sizeof(T), sizeof(T));
    return true;
  }
  // The chunk a pointer of the file names, when it is of the struct and holds count elements.
  template <class T>
  const Chunk* Resolve(const void* pointer, const char* structName, int64_t count) const {
    const int* at = pointer && count >= 0 ? chunkAt.find(btHashPtr(pointer)) : nullptr;
    if (!at) return nullptr;
    const Chunk& chunk = chunks[*at];
    if (!Holds(chunk, structName) || size_t(chunk.length) / sizeof(T) < size_t(count)) return nullptr;
    return &chunk;
  }
  bool Spend(int64_t work) {
    budget -= work;
    return work >= 0 && budget >= 0;
  }
  // count points from the float or the double chunk a shape names.
  bool ReadPoints(const btVector3FloatData* floats, const btVector3DoubleData* doubles, int count,
                  btAlignedObjectArray<btVector3>& points) const;
  template <class Data>
  bool ReadPointArray(const Chunk& chunk, btAlignedObjectArray<btVector3>& points) const;
  template <class Index>
  bool AddTriangles(btTriangleMesh& mesh, const void* pointer, const char* structName, int triangles,
                    int vertices, int base) const;
  btCollisionShape* BuildConvex(const Chunk& chunk, int shapeType);
  btCollisionShape* BuildHull(const Chunk& chunk);
  btCollisionShape* BuildCompound(const Chunk& chunk, int depth);
  btCollisionShape* BuildMesh(const Chunk& chunk);

  btAlignedObjectArray<Chunk> chunks;
  btHashMap<btHashPtr, int> chunkAt;  // by the pointer the chunk had when it was written
  int firstShape = -1;
  int fileStruct[kReadStructCount];  // set when the type description is read
  int64_t budget;
  int64_t edgeSteps;  // for the edge information of all the file's meshes
  ShapeFileReading3D& reading;
};

bool ShapeFileReader::Parse(const char* bytes, size_t size) {
  if (size < kHeaderBytes || std::memcmp(bytes, "BULLETf-v", 9) != 0) return false;
  size_t at = kHeaderBytes;
  while (size - at >= sizeof(ChunkHeader)) {
    ChunkHeader header;
    std::memcpy(&header, bytes + at, sizeof header);
    at += sizeof header;
    if (header.length < 0 || size_t(header.length) > size - at) return false;
    if (std::memcmp(&header.code, "DNA1", 4) == 0) return MatchStructs(bytes + at, size_t(header.length));
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(header.oldPointer));
    if (pointer && !chunkAt.find(btHashPtr(pointer))) chunkAt.insert(btHashPtr(pointer), chunks.size());
    if (header.code == BT_SHAPE_CODE && firstShape < 0) firstShape = chunks.size();
    chunks.push_back(Chunk{bytes + at, header.length, header.structIndex});
    at += size_t(header.length);
  }
  return false;
}

bool ShapeFileReader::MatchStructs(const char* description, size_t size) {
  TypeDescription3D types;
  if (!types.Parse(description, size)) return false;
  const TypeDescription3D& ours = ThisBuildsTypes();
  for (size_t i = 0; i < kReadStructCount; ++i) {
    const int index = types.FindStruct(kReadStructs[i]);
    fileStruct[i] = index >= 0 && types.SameLayout(index, ours, ours.FindStruct(kReadStructs[i])) ? index : -1;
  }
  return true;
}

btCollisionShape* ShapeFileReader::Build(const Chunk& chunk, int depth) {
  btCollisionShapeData data;
  if (!Spend(1) || !Read(chunk, 0, data)) return nullptr;
  switch (data.m_shapeType) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
    case CONE_SHAPE_PROXYTYPE:
    case CYLINDER_SHAPE_PROXYTYPE:
      return BuildConvex(chunk, data.m_shapeType);
    case CONVEX_HULL_SHAPE_PROXYTYPE:
      return BuildHull(chunk);
    case COMPOUND_SHAPE_PROXYTYPE:
      return BuildCompound(chunk, depth);
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
      return BuildMesh(chunk);
    default:
      return nullptr;
  }
}

// The up axis of a capsule, cone or cylinder: the int after the convex part of its struct.
struct AxisShapeData {
  btConvexInternalShapeData convex;
  int axis;
  char padding[4];
};
static_assert(sizeof(AxisShapeData) == sizeof(btCapsuleShapeData) &&
              sizeof(AxisShapeData) == sizeof(btConeShapeData) && sizeof(AxisShapeData) == sizeof(btCylinderShapeData));

// Sizes as the shapes store them: box and cylinder dimensions without the margin and with the
// scaling, a capsule's with the scaling, a sphere's and a cone's without it.
btCollisionShape* ShapeFileReader::BuildConvex(const Chunk& chunk, int shapeType) {
  const bool axial = shapeType != BOX_SHAPE_PROXYTYPE && shapeType != SPHERE_SHAPE_PROXYTYPE;
  const char* structName = shapeType == CAPSULE_SHAPE_PROXYTYPE ? "btCapsuleShapeData"
                           : shapeType == CONE_SHAPE_PROXYTYPE  ? "btConeShapeData"
                           : shapeType == CYLINDER_SHAPE_PROXYTYPE ? "btCylinderShapeData"
                                                                    : "btConvexInternalShapeData";
  AxisShapeData data{};
  if (!Holds(chunk, structName)) return nullptr;
  if (axial ? !Read(chunk, 0, data) : !Read(chunk, 0, data.convex)) return nullptr;
  btVector3 scaling, size;
  scaling.deSerializeFloat(data.convex.m_localScaling);
  size.deSerializeFloat(data.convex.m_implicitShapeDimensions);
  const float margin = data.convex.m_collisionMargin;
  const int axis = data.axis;
  if (!IsScaling(scaling) || !IsFinite(size) || !IsFinite(margin) || (axial && (axis < 0 || axis > 2))) return nullptr;
  const btVector3 withMargin = (size + btVector3(margin, margin, margin)) / scaling;
  btConvexInternalShape* shape = nullptr;
  switch (shapeType) {
    case BOX_SHAPE_PROXYTYPE:
      shape = new btBoxShape(withMargin);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      shape = new btSphereShape(size.x());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const btVector3 unscaled = size / scaling;
      const float radius = unscaled[(axis + 2) % 3], height = 2 * unscaled[axis];
      shape = axis == 0   ? static_cast<btConvexInternalShape*>(new btCapsuleShapeX(radius, height))
              : axis == 1 ? new btCapsuleShape(radius, height)
                          : new btCapsuleShapeZ(radius, height);
      break;
    }
    case CONE_SHAPE_PROXYTYPE: {
      const float radius = size[axis == 0 ? 1 : 0], height = size[axis];
      shape = axis == 0   ? static_cast<btConvexInternalShape*>(new btConeShapeX(radius, height))
              : axis == 1 ? new btConeShape(radius, height)
                          : new btConeShapeZ(radius, height);
      break;
    }
    default:
      shape = axis == 0   ? static_cast<btConvexInternalShape*>(new btCylinderShapeX(withMargin))
              : axis == 1 ? new btCylinderShape(withMargin)
                          : new btCylinderShapeZ(withMargin);
  }
  shape->setMargin(margin);
  shape->setLocalScaling(scaling);
  return shape;
}

bool ShapeFileReader::ReadPoints(const btVector3FloatData* floats, const btVector3DoubleData* doubles, int count,
                                 btAlignedObjectArray<btVector3>& points) const {
  points.resize(count);
  if (const Chunk* chunk = Resolve<btVector3FloatData>(floats, "btVector3FloatData", count))
    return ReadPointArray<btVector3FloatData>(*chunk, points);
  const Chunk* chunk = Resolve<btVector3DoubleData>(doubles, "btVector3DoubleData", count);
  return chunk && ReadPointArray<btVector3DoubleData>(*chunk, points);
}

template <class Data>
bool ShapeFileReader::ReadPointArray(const Chunk& chunk, btAlignedObjectArray<btVector3>& points) const {
  Data point;
  for (int i = 0; i < points.size(); ++i) {
    Read(chunk, i, point);
    PointFromData(points[i], point);
    if (!IsFinite(points[i])) return false;
  }
  return true;
}

btCollisionShape* ShapeFileReader::BuildHull(const Chunk& chunk) {
  btConvexHullShapeData data;
  if (!Holds(chunk, "btConvexHullShapeData") || !Read(chunk, 0, data)) return nullptr;
  const int count = data.m_numUnscaledPoints;
  btVector3 scaling;
  scaling.deSerializeFloat(data.m_convexInternalShapeData.m_localScaling);
  const float margin = data.m_convexInternalShapeData.m_collisionMargin;
  btAlignedObjectArray<btVector3> points;
  if (count < 1 || !Spend(count) || !IsScaling(scaling) || !IsFinite(margin) ||
      !ReadPoints(data.m_unscaledPointsFloatPtr, data.m_unscaledPointsDoublePtr, count, points))
    return nullptr;
  auto* hull = new btConvexHullShape(&points[0].x(), count, sizeof(btVector3));
  hull->setMargin(margin);
  hull->setLocalScaling(scaling);
  return hull;
}

btCollisionShape* ShapeFileReader::BuildCompound(const Chunk& chunk, int depth) {
  btCompoundShapeData data;
  if (depth >= kMaxCompoundDepth || !Holds(chunk, "btCompoundShapeData") || !Read(chunk, 0, data))
    return nullptr;
  const int count = data.m_numChildShapes;
  const Chunk* children = Resolve<btCompoundShapeChildData>(data.m_childShapePtr, "btCompoundShapeChildData", count);
  if ((count != 0 && !children) || !Spend(count) || !IsFinite(data.m_collisionMargin)) return nullptr;
  auto* compound = new btCompoundShape;
  for (int i = 0; i < count; ++i) {
    btCompoundShapeChildData child;
    Read(*children, i, child);
    btTransform transform;
    transform.deSerializeFloat(child.m_transform);
    const int* at = chunkAt.find(btHashPtr(child.m_childShape));
    btCollisionShape* shape = IsFinite(transform) && at ? Build(chunks[*at], depth + 1) : nullptr;
    if (!shape) {
      DeleteCollisionShape3D(compound);
      return nullptr;
    }
    compound->addChildShape(transform, shape);
  }
  compound->setMargin(data.m_collisionMargin);
  return compound;
}

// Adds a mesh part's triangles, three indices each, to the mesh after its base vertex.
template <class Index>
bool ShapeFileReader::AddTriangles(btTriangleMesh& mesh, const void* pointer, const char* structName, int triangles,
                                   int vertices, int base) const {
  constexpr int per = kIndicesPerElement<Index>;
  const Chunk* chunk = Resolve<Index>(pointer, structName, int64_t(triangles) * 3 / per);
  if (!chunk) return false;
  int corner[3];
  for (int t = 0; t < triangles; ++t) {
    for (int c = 0; c < 3; ++c) {
      Index index{};
      const int64_t at = int64_t(t) * 3 + c;
      Read(*chunk, at / per, index);
      corner[c] = IndexValue(index, int(at % per));
      if (corner[c] < 0 || corner[c] >= vertices) return false;
    }
    mesh.addTriangleIndices(base + corner[0], base + corner[1], base + corner[2]);
  }
  return true;
}

btCollisionShape* ShapeFileReader::BuildMesh(const Chunk& chunk) {
  btTriangleMeshShapeData data;
  if (!Holds(chunk, "btTriangleMeshShapeData") || !Read(chunk, 0, data)) return nullptr;
  const btStridingMeshInterfaceData& source = data.m_meshInterface;
  const int partCount = source.m_numMeshParts;
  const Chunk* parts = Resolve<btMeshPartData>(source.m_meshPartsPtr, "btMeshPartData", partCount);
  btVector3 scaling;
  scaling.deSerializeFloat(source.m_scaling);
  if (!parts || !Spend(partCount) || !IsScaling(scaling) || !IsFinite(data.m_collisionMargin)) return nullptr;
  auto* mesh = new btTriangleMesh(true, true);
  btAlignedObjectArray<btVector3> points;
  bool read = true;
  for (int i = 0; i < partCount && read; ++i) {
    btMeshPartData part;
    Read(*parts, i, part);
    const int vertices = part.m_numVertices, triangles = part.m_numTriangles;
    read = vertices >= 0 && triangles >= 0 && Spend(int64_t(vertices) + triangles);
    if (!read || triangles == 0) continue;
    read = ReadPoints(part.m_vertices3f, part.m_vertices3d, vertices, points);
    if (!read) continue;
    int first = 0;
    for (int v = 0; v < vertices; ++v) {
      const int added = mesh->findOrAddVertex(points[v], false);
      if (v == 0) first = added;
    }
    read = part.m_indices32    ? AddTriangles<btIntIndexData>(*mesh, part.m_indices32, "btIntIndexData", triangles, vertices, first)
           : part.m_3indices16 ? AddTriangles<btShortIntIndexTripletData>(*mesh, part.m_3indices16, "btShortIntIndexTripletData",
                                                                         triangles, vertices, first)
           : part.m_3indices8  ? AddTriangles<btCharIndexTripletData>(*mesh, part.m_3indices8, "btCharIndexTripletData",
                                                                     triangles, vertices, first)
                               : AddTriangles<btShortIntIndexData>(*mesh, part.m_indices16, "btShortIntIndexData",
                                                                  triangles, vertices, first);
  }
  if (!read || mesh->getNumTriangles() == 0) {
    delete mesh;
    return nullptr;
  }
  mesh->setScaling(scaling);
  auto* shape = new btBvhTriangleMeshShape(mesh, true, true);
  shape->setMargin(data.m_collisionMargin);
  if (!data.m_triangleInfoMap) return shape;
  edgeSteps -= EdgeSteps(*shape, edgeSteps);
  if (edgeSteps >= 0)
    btGenerateInternalEdgeInfo(shape, new btTriangleInfoMap);
  else
    reading.edgesSkipped = true;
  return shape;
}

}  // namespace

btCollisionShape* ReadShapeFile3D(const char* bytes, size_t size, ShapeFileReading3D& reading) {
  ShapeFileReader reader(size, reading);
  reading.failed = !reader.Parse(bytes, size);
  const Chunk* first = reading.failed ? nullptr : reader.FirstShape();
  if (!first) return nullptr;
  btCollisionShape* shape = reader.Build(*first, 0);
  reading.failed = !shape;
  return shape;
}

}  // namespace zyr
