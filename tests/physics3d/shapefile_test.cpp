// Shape files: box, compound and mesh shapes saved and loaded onto another body, a loaded shape
// met by casts at once, physics sizes across scales, the ".bcs" name in the current folder,
// refused paths and files without shapes, files Bullet writes read alike, engine files read by
// Bullet's importer, damaged chunks refused.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletWorldImporter/btBulletWorldImporter.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "files/filepaths.h"
#include "physics3d/shapefiles3d.h"
#include "physics3d/shapes3d.h"
#include "physics3d_fixture.h"
#include "support/temp_folder.h"

namespace physics3dtest {
namespace {

// The engine's read and write folders in a temporary place for each test.
class ShapeFiles : public Physics {
 protected:
  // The path state is shared by the whole process, so the old folders are copied out before they
  // are replaced. Members are built before this body runs, so the temporary folders are there to
  // point at.
  ShapeFiles() {
    zyr::ChangePathState([&](zyr::PathState& state) {
      // Copies the text into a std::string, since SetStr below changes the string it came from.
      saved[0] = state.readFolder.GetStr();
      saved[1] = state.writeFolder.GetStr();
      saved[2] = state.currentFolder.GetStr();
      state.readFolder.SetStr((folders.ReadFolder().string() + "/").c_str());
      state.writeFolder.SetStr((folders.DataHome().string() + "/").c_str());
      state.currentFolder.SetStr("");
    });
  }
  // Runs before the members are destroyed, so the engine no longer points at the temporary folders
  // when they go.
  ~ShapeFiles() override {
    zyr::ChangePathState([&](zyr::PathState& state) {
      state.readFolder.SetStr(saved[0].c_str());
      state.writeFolder.SetStr(saved[1].c_str());
      state.currentFolder.SetStr(saved[2].c_str());
    });
  }

  zyrtest::TempReadWriteFolders folders;
  // The read, write and current folders, in that order.
  std::string saved[3];
};

// Each kind of shape is saved from the crate and loaded onto a body made with a different size, so
// the result cannot be mistaken for the shape that body had before.
TEST_F(ShapeFiles, ShapesComeBackOnAnotherBodyInTheCurrentFolder) {
  zyr::Create3DPhysicsWorld();
  zyr::SetFolder("media");
  const uint32_t crate = BoxWithBody(20, 40, 60, zyr::Create3DPhysicsDynamicBody);
  const uint32_t other = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 100);
  // Saving adds ".bcs" to the name but loading takes the name as given, so the load of "crate"
  // below fails and that of "crate.bcs" succeeds.
  EXPECT_EQ(zyr::SaveObjectShape(crate, "crate"), 1);
  EXPECT_EQ(zyr::GetFileExists("crate.bcs"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "crate"), 0);
  EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: File Path Not Valid"));
  EXPECT_EQ(zyr::LoadObjectShape(other, "crate.bcs"), 1);
  ASSERT_EQ(Shape(other)->getShapeType(), BOX_SHAPE_PROXYTYPE);
  // The crate's half extents at scale 40: 20 / 40 / 2 = 0.25, then 0.5 and 0.75. The 10-unit box
  // that was there had 0.125.
  EXPECT_NEAR((static_cast<btBoxShape*>(Shape(other))->getHalfExtentsWithMargin() - btVector3(0.25f, 0.5f, 0.75f))
                  .length(), 0, 1e-6);
  // A compound keeps its children; a mesh comes back as a mesh.
  zyr::SetObjectShapeCompound(crate);
  const uint32_t at = zyr::CreateVector3(0, 20, 0), turn = zyr::CreateVector3(), size = zyr::CreateVector3(8, 8, 8);
  zyr::AddObjectShapeBox(crate, at, turn, size);
  zyr::AddObjectShapeSphere(crate, at, 10);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "compound"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "compound.bcs"), 1);
  ASSERT_EQ(Shape(other)->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
  EXPECT_EQ(static_cast<btCompoundShape*>(Shape(other))->getNumChildShapes(), 2);
  zyr::SetObjectShapeConvexHull(crate);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "hull"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "hull.bcs"), 1);
  EXPECT_EQ(Shape(other)->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
  zyr::SetObjectShapeStaticPolygon(crate);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "mesh"), 1);
  const uint32_t floor = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsKinematicBody, -300);
  EXPECT_EQ(zyr::LoadObjectShape(floor, "mesh.bcs"), 1);
  ASSERT_EQ(Shape(floor)->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
  btVector3 low, high;
  Shape(floor)->getAabb(btTransform::getIdentity(), low, high);
  // The bounds include the mesh's margin, hence the wide tolerance.
  EXPECT_NEAR((high - btVector3(0.25f, 0.5f, 0.75f)).length(), 0, 0.1);
  // Steps the world with the loaded shapes in use, so the simulation itself works on them.
  StepFixed(10);
  EXPECT_EQ(TakeMessages(), "");
  zyr::SetFolder("");
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Declared ahead of its definition because the test of Bullet's importer uses it first.
void ExpectAlike(const btCollisionShape& made, const btCollisionShape& read, const char* name);

// The engine's files are Bullet's format: Bullet's own importer reads them.
// A write that stops short (here at the process's file size limit) is reported, not taken for a
// save.
TEST_F(ShapeFiles, AWriteThatFailsIsReported) {
  zyr::Create3DPhysicsWorld();
  const uint32_t crate = BoxWithBody(20, 40, 60, zyr::Create3DPhysicsDynamicBody);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Lowers only the soft limit, to 64 bytes. The hard limit stays as it was, since a process
  // without privileges could not raise it again.
  const rlimit small{64, limit.rlim_max};
  // The default action of SIGXFSZ ends the process. While it is ignored, a write past the limit
  // fails with an error the engine can report.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const int saved = zyr::SaveObjectShape(crate, "crate");
  // The limit and the handler are restored before any check, because the test's own output may go
  // to a file and would meet the same limit.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(TakeMessages(), Line("SaveObjectShape: Error: Unable to write file"));
  // With the limit lifted the same name can be saved again, over whatever the failed attempt left.
  EXPECT_EQ(zyr::SaveObjectShape(crate, "crate"), 1);
}

TEST_F(ShapeFiles, BulletsImporterReadsTheEnginesFiles) {
  zyr::Create3DPhysicsWorld();
  const uint32_t crate = BoxWithBody(20, 40, 60, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObjectShapeCompound(crate);
  const uint32_t at = zyr::CreateVector3(0, 20, 0), turn = zyr::CreateVector3(), size = zyr::CreateVector3(8, 8, 8);
  zyr::AddObjectShapeBox(crate, at, turn, size);
  zyr::AddObjectShapeCylinder(crate, turn, turn, size, 1);
  const uint32_t floor = BoxWithBody(400, 20, 400, zyr::Create3DPhysicsStaticBody, -10);
  // Covers a compound with two children and the triangle mesh of a static body.
  for (uint32_t obj : {crate, floor}) {
    ASSERT_EQ(zyr::SaveObjectShape(obj, "shape"), 1);
    // Not const, because the importer takes a pointer to writable memory.
    std::string bytes = FileBytes(folders.DataHome() / "shape.bcs");
    // Without a world the importer only builds the shapes and adds nothing to a simulation.
    btBulletWorldImporter importer(nullptr);
    importer.setVerboseMode(0);
    ASSERT_TRUE(importer.loadFileFromMemory(bytes.data(), int(bytes.size())));
    ASSERT_GE(importer.getNumCollisionShapes(), 1);
    ExpectAlike(*Shape(obj), *importer.getCollisionShapeByIndex(0), obj == crate ? "compound" : "mesh");
    // The importer keeps what it created until told to delete it. Its destructor does not do so.
    importer.deleteAllData();
  }
}

// The file holds physics units. A side of 40 at scale 40 has a half extent of 0.5 and keeps it in
// a world of scale 10, where a box made from the object would have 40 / 10 / 2 = 2.
TEST_F(ShapeFiles, PhysicsSizeIsKeptAcrossScales) {
  zyr::Create3DPhysicsWorld(40);
  const uint32_t obj = BoxWithBody(40, 40, 40, zyr::Create3DPhysicsDynamicBody);
  ASSERT_EQ(zyr::SaveObjectShape(obj, "scaled"), 1);
  zyr::Delete3DPhysicsWorld();
  zyr::Create3DPhysicsWorld(10);
  zyr::Create3DPhysicsDynamicBody(obj);
  ASSERT_EQ(zyr::LoadObjectShape(obj, "scaled.bcs"), 1);
  EXPECT_NEAR(static_cast<btBoxShape*>(Shape(obj))->getHalfExtentsWithMargin().x(), 0.5f, 1e-6);
}

// A ray cast right after the load meets the loaded box where it reaches beyond the sphere before.
TEST_F(ShapeFiles, ALoadedShapeIsMetByARayBeforeTheWorldSteps) {
  zyr::Create3DPhysicsWorld();
  // At height 200 the crate spans 180 to 220, above the start of the ray at 100, so it cannot be
  // hit in place of the ball.
  const uint32_t crate = BoxWithBody(40, 40, 40, zyr::Create3DPhysicsKinematicBody, 200);
  ASSERT_EQ(zyr::SaveObjectShape(crate, "crate"), 1);
  const uint32_t ball = BoxWithBody(4, 4, 4, zyr::Create3DPhysicsKinematicBody);
  zyr::SetObjectShapeSphere(ball, 4);
  // The broadphase now holds the bounds of the small sphere, which reaches 2 units from the
  // centre. The loaded box reaches 20 and the ray passes at 15.
  StepFixed(1);
  ASSERT_EQ(zyr::LoadObjectShape(ball, "crate.bcs"), 1);
  const uint32_t ray = zyr::Create3DPhysicsRay();
  EXPECT_EQ(zyr::RayCast3DPhysicsObject(ball, ray, zyr::CreateVector3(15, 100, 0), zyr::CreateVector3(15, -100, 0), 0), 1);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(ShapeFiles, RefusedPathsAndFilesWithoutAShape) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  btCollisionShape* shape = Shape(obj);
  // A step to the parent folder, a prefix with an absolute path and a name with a colon. Both
  // commands must refuse each of them, with a message of their own.
  for (const char* name : {"../x", "raw:/tmp/x", "c:x"}) {
    EXPECT_EQ(zyr::SaveObjectShape(obj, name), 0) << name;
    EXPECT_EQ(TakeMessages(), Line("SaveObjectShape: Error: Unable to open file to write")) << name;
    EXPECT_EQ(zyr::LoadObjectShape(obj, name), 0) << name;
    EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: File Path Not Valid")) << name;
  }
  const uint32_t file = zyr::OpenToWrite("junk.bcs");
  // Starts like the header of a Bullet file, but what follows is plain text and not chunks.
  zyr::WriteString(file, "BULLETf-v324 but nothing more");
  zyr::CloseFile(file);
  EXPECT_EQ(zyr::LoadObjectShape(obj, "junk.bcs"), 0);
  EXPECT_EQ(Shape(obj), shape);
  // Drops the messages of this load unchecked, so that the next comparison starts from an empty
  // log.
  TakeMessages();
  // A damaged type description (the last chunk before the end marker) is refused before
  // Bullet's loader, which would crash on it.
  ASSERT_EQ(zyr::SaveObjectShape(obj, "damaged"), 1);
  const std::filesystem::path path = folders.DataHome() / "damaged.bcs";
  std::string bytes = FileBytes(path);
  const size_t dna = bytes.find("DNA1");
  ASSERT_NE(dna, std::string::npos);
  // The chunk's data starts 24 bytes after its code. Eight bytes of tags come first, then the
  // count of names, so 10 is the third of the count's four bytes. In little-endian order, flipping
  // bits there changes the count by thousands to millions.
  bytes[dna + 24 + 10] ^= 0x7f;  // a byte of the name count, after "SDNA" and "NAME"
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // load.
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(zyr::LoadObjectShape(obj, "damaged.bcs"), 0);
  EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: ERROR: Unable To Load File "));
  // The pointer is unchanged: the body keeps its shape when a load fails.
  EXPECT_EQ(Shape(obj), shape);
}

// Builds a whole Bullet file in memory: header, chunks and type description. The bytes are copied
// with their length because they contain zeros and because the serializer frees its buffer when it
// goes out of scope.
std::string Serialize(const btCollisionShape& shape) {
  btDefaultSerializer serializer(0);
  serializer.startSerialization();
  shape.serializeSingleShape(&serializer);
  serializer.finishSerialization();
  return std::string(reinterpret_cast<const char*>(serializer.getBufferPointer()),
                     size_t(serializer.getCurrentBufferSize()));
}

// The shape the engine reads from the bytes; null after a refusal.
struct ReadShape {
  // The order of the members matters here: reading is built first, the call then fills it while
  // making the shape, and failed is copied from it last.
  explicit ReadShape(const std::string& bytes)
      : shape(zyr::ReadShapeFile3D(bytes.data(), bytes.size(), reading)), failed(reading.failed) {}
  // Owns the shape, so a ReadShape must not be copied or the shape would be deleted twice. After a
  // refusal the pointer passed on is null.
  ~ReadShape() { zyr::DeleteCollisionShape3D(shape); }
  zyr::ShapeFileReading3D reading;
  btCollisionShape* shape;
  bool failed;
};

// Lets the shape report each triangle inside a box far larger than any test mesh and counts the
// calls. The shape must be concave, as the cast is not checked.
int CountTriangles(const btCollisionShape& shape) {
  struct Counter : btTriangleCallback {
    int count = 0;
    void processTriangle(btVector3*, int, int) override { ++count; }
  } counter;
  static_cast<const btConcaveShape&>(shape).processAllTriangles(&counter, btVector3(-1e9f, -1e9f, -1e9f),
                                                               btVector3(1e9f, 1e9f, 1e9f));
  return counter.count;
}

// Compares two shapes by type, bounds, margin and scaling, then by what their kind offers: a
// supporting point, a triangle count or children. It calls itself for each child, so nested
// compounds are compared all the way down.
void ExpectAlike(const btCollisionShape& made, const btCollisionShape& read, const char* name) {
  // A failed assertion returns from here, so the casts below can rely on both shapes being of the
  // same type.
  ASSERT_EQ(read.getShapeType(), made.getShapeType()) << name;
  // Turned and moved so that the bounds mix the axes: a shape read back along the wrong axis gives
  // different bounds.
  const btTransform turned(btQuaternion(0.3f, 0.5f, 0.1f), btVector3(1, 2, 3));
  btVector3 madeLow, madeHigh, readLow, readHigh;
  made.getAabb(turned, madeLow, madeHigh);
  read.getAabb(turned, readLow, readHigh);
  EXPECT_LT((madeLow - readLow).length() + (madeHigh - readHigh).length(), 1e-4f) << name;
  EXPECT_FLOAT_EQ(read.getMargin(), made.getMargin()) << name;
  EXPECT_EQ(read.getLocalScaling(), made.getLocalScaling()) << name;
  if (made.isConvex()) {
    // A slanted direction with one negative part, so the farthest point depends on all three axes.
    const btVector3 dir(0.3f, -0.8f, 0.5f);
    EXPECT_LT((static_cast<const btConvexShape&>(made).localGetSupportingVertex(dir) -
               static_cast<const btConvexShape&>(read).localGetSupportingVertex(dir)).length(), 1e-4f)
        << name;
  }
  if (made.isConcave()) {
    EXPECT_EQ(CountTriangles(read), CountTriangles(made)) << name;
  }
  if (made.isCompound()) {
    const auto& a = static_cast<const btCompoundShape&>(made);
    const auto& b = static_cast<const btCompoundShape&>(read);
    ASSERT_EQ(b.getNumChildShapes(), a.getNumChildShapes()) << name;
    for (int i = 0; i < a.getNumChildShapes(); ++i) {
      EXPECT_EQ(b.getChildTransform(i).getOrigin(), a.getChildTransform(i).getOrigin()) << name;
      ExpectAlike(*a.getChildShape(i), *b.getChildShape(i), name);
    }
  }
}

// Needs no engine world: shapes made directly with Bullet are written by its serializer, read by
// the engine's reader and compared.
TEST(ShapeFileReading, ShapesBulletWritesComeBackAlike) {
  btBoxShape box(btVector3(0.25f, 0.5f, 0.75f));
  btBoxShape scaledBox(btVector3(1, 2, 3));
  // A margin other than the default and an uneven scaling, both of which must survive the file.
  scaledBox.setMargin(0.1f);
  scaledBox.setLocalScaling(btVector3(2, 0.5f, 1));
  btSphereShape sphere(0.6f);
  btCapsuleShapeX capsuleX(0.2f, 1);
  btCapsuleShape capsuleY(0.3f, 0.8f);
  btCapsuleShapeZ capsuleZ(0.4f, 0.6f);
  btConeShapeX coneX(0.3f, 1.5f);
  btConeShape coneY(0.5f, 1);
  btConeShapeZ coneZ(0.7f, 0.9f);
  btCylinderShapeX cylinderX(btVector3(1, 0.5f, 0.5f));
  btCylinderShape cylinderY(btVector3(0.5f, 1, 0.5f));
  btCylinderShapeZ cylinderZ(btVector3(0.25f, 0.25f, 2));
  btConvexHullShape hull;  // its margin first: the bounds it caches as points come hold it
  hull.setMargin(0.02f);
  // The bits of i choose the corner of a 1 by 2 by 3 box: i = 5 is binary 101 and gives the point
  // 1, 0, 3.
  for (int i = 0; i < 8; ++i) hull.addPoint(btVector3(float(i & 1), float((i >> 1) & 1) * 2, float((i >> 2) & 1) * 3));
  // A compound sharing one child shape twice, with a compound inside.
  btCompoundShape inner, compound;
  inner.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 1)), &sphere);
  compound.addChildShape(btTransform(btQuaternion(0.2f, 0, 0), btVector3(0, 1, 0)), &box);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)), &box);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, 0, 0)), &inner);
  // Meshes with 32-bit indices, and with 16-bit ones in two parts.
  btTriangleMesh mesh32;
  mesh32.addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0));
  mesh32.addTriangle(btVector3(1, 0, 0), btVector3(0, 0, 1), btVector3(1, 0.5f, 1));
  btBvhTriangleMeshShape meshShape32(&mesh32, true, true);
  // Four corners, three floats each. Bullet's index arrays point at this memory and do not copy
  // it, so both arrays must outlive the mesh.
  const float vertices[] = {0, 0, 0, 2, 0, 0, 0, 0, 2, 2, 1, 2};
  const short indices[] = {0, 2, 1, 1, 2, 3};
  btTriangleIndexVertexArray mesh16;
  for (int part = 0; part < 2; ++part) {
    btIndexedMesh indexed;
    // Part 0 has both triangles. Part 1 has one and starts three indices later, so it repeats the
    // triangle 1, 2, 3. The mesh therefore counts three triangles.
    indexed.m_numTriangles = 2 - part;
    indexed.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices + 3 * part);
    indexed.m_triangleIndexStride = 3 * sizeof(short);
    indexed.m_numVertices = 4;
    indexed.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices);
    indexed.m_vertexStride = 3 * sizeof(float);
    mesh16.addIndexedMesh(indexed, PHY_SHORT);
  }
  btBvhTriangleMeshShape meshShape16(&mesh16, true, true);
  const std::pair<const char*, const btCollisionShape*> shapes[] = {
      {"box", &box},           {"scaled box", &scaledBox}, {"sphere", &sphere},     {"capsule x", &capsuleX},
      {"capsule y", &capsuleY}, {"capsule z", &capsuleZ},   {"cone x", &coneX},       {"cone y", &coneY},
      {"cone z", &coneZ},       {"cylinder x", &cylinderX}, {"cylinder y", &cylinderY}, {"cylinder z", &cylinderZ},
      {"hull", &hull},          {"compound", &compound},    {"mesh", &meshShape32},   {"16-bit mesh", &meshShape16}};
  for (const auto& [name, made] : shapes) {
    // The bytes are a temporary that ends with this statement, so the shape compared below cannot
    // depend on them any more.
    const ReadShape read(Serialize(*made));
    EXPECT_FALSE(read.failed) << name;
    ASSERT_NE(read.shape, nullptr) << name;
    ExpectAlike(*made, *read.shape, name);
  }
}

// Offsets of the first shape chunk's data and of the data of the chunk a pointer names.
struct Chunks {
  // The file header is 12 bytes. A chunk header is 24: a code (4), the data's length (4), the
  // pointer that names the chunk (8), a struct index (4) and a count (4). This is the layout with
  // 64-bit pointers.
  static constexpr size_t kHeader = 12, kChunkHeader = 24;
  explicit Chunks(std::string b) : bytes(std::move(b)) {}

  // Walks from header to header by the length stored at offset 4. The match is given the header's
  // offset, but the result is the offset of the data: 36 for a match on the first chunk at 12.
  // Returns npos if nothing matches.
  size_t Find(const std::function<bool(size_t header)>& match) const {
    for (size_t at = kHeader; at + kChunkHeader <= bytes.size(); at += kChunkHeader + Get<int32_t>(at + 4))
      if (match(at)) return at + kChunkHeader;
    return std::string::npos;
  }
  // The damage cases rely on the outermost shape's chunk coming before those of its children.
  size_t FirstShape() const { return Find([&](size_t at) { return bytes.compare(at, 4, "SHAP") == 0; }); }
  // Pointers in the file are names, not addresses. This reads the one stored at pointerAt and
  // finds the chunk whose header carries the same value.
  size_t Named(size_t pointerAt) const {
    const uint64_t pointer = Get<uint64_t>(pointerAt);
    return Find([&](size_t at) { return Get<uint64_t>(at + 8) == pointer; });
  }
  // Copies the bytes out, since a value inside the string need not be aligned for its type.
  template <class T>
  T Get(size_t at) const {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  }
  template <class T>
  void Set(size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
  std::string bytes;
};

// Each damage the shape-file fuzzer found or that the checks fence: refused, nothing leaked.
TEST(ShapeFileReading, DamagedShapeChunksAreRefused) {
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btCompoundShape compound;
  compound.addChildShape(btTransform::getIdentity(), &box);
  btConvexHullShape hull;
  // Gives the points 0,0,0 then 1,0,0 then 0,1,0 and 1,1,1, which do not lie in one plane.
  for (int i = 0; i < 4; ++i) hull.addPoint(btVector3(float(i & 1), float(i >> 1), float(i == 3)));
  btTriangleMesh mesh;
  mesh.addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0));
  btBvhTriangleMeshShape meshShape(&mesh, true, true);
  // Offsets within the serialized structs, added to the start of a chunk's data to reach a single
  // field.
  constexpr size_t kType = offsetof(btCollisionShapeData, m_shapeType);
  constexpr size_t kChildren = offsetof(btCompoundShapeData, m_childShapePtr);
  constexpr size_t kChildCount = offsetof(btCompoundShapeData, m_numChildShapes);
  constexpr size_t kPoints = offsetof(btConvexHullShapeData, m_unscaledPointsFloatPtr);
  constexpr size_t kPointCount = offsetof(btConvexHullShapeData, m_numUnscaledPoints);
  constexpr size_t kParts = offsetof(btTriangleMeshShapeData, m_meshInterface.m_meshPartsPtr);
  constexpr size_t kPartCount = offsetof(btTriangleMeshShapeData, m_meshInterface.m_numMeshParts);
  constexpr size_t kSize = offsetof(btConvexInternalShapeData, m_implicitShapeDimensions);
  using Damage = std::function<void(Chunks&, size_t shape)>;
  // Each case changes one thing in a freshly written file. The damage gets the chunks and the
  // offset of the outermost shape's data.
  const struct {
    const char* name;
    const btCollisionShape* shape;
    Damage damage;
  } cases[] = {
      {"unknown shape type", &box, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kType, 1000); }},
      {"box read as a compound", &box, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kType, COMPOUND_SHAPE_PROXYTYPE); }},
      {"box read as a mesh", &box, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kType, TRIANGLE_MESH_SHAPE_PROXYTYPE); }},
      {"not a number in a size", &box, [](Chunks& c, size_t s) { c.Set<float>(s + kSize, NAN); }},
      {"more children than written", &compound, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kChildCount, 2); }},
      {"a negative child count", &compound, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kChildCount, -1); }},
      {"children that are the compound", &compound,
       [](Chunks& c, size_t s) {
         // Follows the compound's children pointer to the chunk holding the array of children.
         const size_t children = c.Named(s + kChildren);
         // The data lies 24 bytes after its header and the chunk's own pointer 8 bytes after it,
         // so s - 16 reads the compound's name. The compound becomes its own child, and following
         // that would never end.
         c.Set<uint64_t>(children + offsetof(btCompoundShapeChildData, m_childShape), c.Get<uint64_t>(s - 16));
       }},
      {"a child pointer to nothing", &compound,
       [](Chunks& c, size_t s) { c.Set<uint64_t>(c.Named(s + kChildren) + offsetof(btCompoundShapeChildData, m_childShape), 777); }},
      {"children pointer at the shape", &compound, [](Chunks& c, size_t s) { c.Set<uint64_t>(s + kChildren, c.Get<uint64_t>(s - 16)); }},
      {"more hull points than written", &hull, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kPointCount, 5); }},
      {"hull points pointer at the shape", &hull, [](Chunks& c, size_t s) { c.Set<uint64_t>(s + kPoints, c.Get<uint64_t>(s - 16)); }},
      {"more mesh parts than written", &meshShape, [](Chunks& c, size_t s) { c.Set<int32_t>(s + kPartCount, 2); }},
      {"more triangles than written", &meshShape,
       [](Chunks& c, size_t s) { c.Set<int32_t>(c.Named(s + kParts) + offsetof(btMeshPartData, m_numTriangles), 2); }},
      {"a vertex index past the vertices", &meshShape,
       [](Chunks& c, size_t s) {
         const size_t part = c.Named(s + kParts);
         // The mesh has three vertices, numbered 0 to 2, so the first index now points just past
         // them.
         c.Set<int32_t>(c.Named(part + offsetof(btMeshPartData, m_indices32)), 3);
       }},
      {"a negative vertex index", &meshShape,
       [](Chunks& c, size_t s) {
         const size_t part = c.Named(s + kParts);
         // Four bytes further on is the second index of the triangle.
         c.Set<int32_t>(c.Named(part + offsetof(btMeshPartData, m_indices32)) + 4, -1);
       }},
  };
  for (const auto& test : cases) {
    Chunks chunks(Serialize(*test.shape));
    const size_t shape = chunks.FirstShape();
    ASSERT_NE(shape, std::string::npos) << test.name;
    {
      // Reads the file undamaged first, so the refusal that follows can only come from the damage.
      const ReadShape sound(chunks.bytes);
      ASSERT_NE(sound.shape, nullptr) << test.name;
    }
    test.damage(chunks, shape);
    const ReadShape read(chunks.bytes);
    EXPECT_TRUE(read.failed) << test.name;
    EXPECT_EQ(read.shape, nullptr) << test.name;
  }
}

// Where the sections and structs of a file's type description lie, as the serializer writes it.
struct Description {
  // Walks the description's sections in their fixed order: names, types, type lengths, structs.
  // Each begins with a four-letter tag, which the + 4 steps skip. A file without "SDNA" must not
  // be passed.
  explicit Description(const Chunks& file) : chunks(file), start(file.bytes.find("SDNA")) {
    size_t at = start + 8;  // "SDNA", "NAME"
    at = SkipTexts(at, nullptr) + 4;  // "TYPE"
    at = SkipTexts(at, &types) + 4;  // "TLEN"
    // The lengths are 2 bytes for each type and have no count of their own, so the types must be
    // read first.
    at = Aligned(at + 2 * types.size()) + 4;  // "STRC"
    const int32_t count = chunks.Get<int32_t>(at);
    // An entry is a type index and a field count of 2 bytes each, then 4 bytes per field: three
    // fields make 4 + 12 = 16 bytes.
    for (at += 4; structs.size() < size_t(count); at += 4 + 4 * size_t(chunks.Get<int16_t>(at + 2))) structs.push_back(at);
  }
  // Rounds up to a multiple of 4 counted from "SDNA", not from the start of the file: distance 5
  // becomes 8 and 8 stays 8.
  size_t Aligned(size_t at) const { return start + ((at - start + 3) & ~size_t(3)); }
  // Passes a count and that many zero-ended texts, collecting them unless texts is null. Returns
  // where the next section's tag begins.
  size_t SkipTexts(size_t at, std::vector<std::string>* texts) const {
    const int32_t count = chunks.Get<int32_t>(at);
    at += 4;
    for (int32_t i = 0; i < count; ++i) {
      const std::string text = chunks.bytes.c_str() + at;
      if (texts) texts->push_back(text);
      at += text.size() + 1;
    }
    return Aligned(at);
  }
  // The offset of the struct's entry: its type, its field count and its fields.
  size_t Struct(const std::string& typeName) const {
    // An entry starts with an index into the types, so the name is compared through that list.
    for (size_t entry : structs)
      if (types[size_t(chunks.Get<int16_t>(entry))] == typeName) return entry;
    return std::string::npos;
  }
  // A reference: the Chunks must outlive the description. The offsets hold only while its bytes
  // keep their places.
  const Chunks& chunks;
  size_t start;
  std::vector<std::string> types;
  std::vector<size_t> structs;
};

// A file as another Bullet version writes it: the header's version 282 and the description's
// structs in another order, the chunks naming them by their new indices.
std::string AsAnotherVersionWrites(const std::string& bytes) {
  Chunks file(bytes);
  // The header is nine characters followed by a version of three digits. The replacement is
  // equally long, so no offset moves.
  file.bytes.replace(9, 3, "282");
  const Description description(file);
  const size_t first = description.structs.front(), last = description.structs.back();
  const size_t end = last + 4 + 4 * size_t(file.Get<int16_t>(last + 2));
  const auto count = int32_t(description.structs.size());
  // Moves the last struct's entry in front of the first. The description keeps its length and only
  // the order changes.
  Chunks result(file.bytes.substr(0, first) + file.bytes.substr(last, end - last) +
                file.bytes.substr(first, last - first) + file.bytes.substr(end));
  // Find serves as a loop here: the match changes each chunk and returns false to go on, until the
  // description's own chunk ends the walk. The returned offset is not used.
  result.Find([&](size_t at) {
    if (result.bytes.compare(at, 4, "DNA1") == 0) return true;
    // Offset 16 of a chunk header is the struct index. Moving the last entry to the front raises
    // each index by one and makes the last one 0: with 80 structs, 5 becomes 6 and 79 becomes 0.
    result.Set<int32_t>(at + 16, (result.Get<int32_t>(at + 16) + 1) % count);
    return false;
  });
  return result.bytes;
}

// Only the layouts of the structs read must match this build's, not the whole description.
TEST(ShapeFileReading, DescriptionsOfOtherVersionsAreReadByTheLayoutsOfTheStructsRead) {
  btBoxShape box(btVector3(0.25f, 0.5f, 0.75f));
  btCylinderShapeZ cylinder(btVector3(0.25f, 0.25f, 2));
  btCompoundShape compound;
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), &box);
  compound.addChildShape(btTransform::getIdentity(), &cylinder);
  btConvexHullShape hull;
  for (int i = 0; i < 4; ++i) hull.addPoint(btVector3(float(i & 1), float(i >> 1), float(i == 3)));
  btTriangleMesh mesh;
  mesh.addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0));
  btBvhTriangleMeshShape meshShape(&mesh, true, true);
  const std::pair<const char*, const btCollisionShape*> shapes[] = {
      {"compound", &compound}, {"hull", &hull}, {"mesh", &meshShape}};
  for (const auto& [name, made] : shapes) {
    const std::string other = AsAnotherVersionWrites(Serialize(*made));
    // Guards the test itself: had the rewriting changed nothing, the checks below would prove
    // nothing.
    ASSERT_NE(other, Serialize(*made)) << name;
    {
      const ReadShape read(other);
      EXPECT_FALSE(read.failed) << name;
      ASSERT_NE(read.shape, nullptr) << name;
      ExpectAlike(*made, *read.shape, name);
    }
    // A struct read laid out otherwise: the first two fields every shape starts with swapped.
    Chunks swapped(other);
    const size_t shapeData = Description(swapped).Struct("btCollisionShapeData");
    ASSERT_NE(shapeData, std::string::npos) << name;
    // A field takes 4 bytes in the description, so the first two fit in one 64-bit value. They
    // follow the entry's own 4 bytes.
    const uint64_t fields = swapped.Get<uint64_t>(shapeData + 4);
    // Exchanges the two halves and with them the two fields. The struct's size stays the same, so
    // only a comparison of the fields themselves can notice it.
    swapped.Set<uint64_t>(shapeData + 4, fields >> 32 | fields << 32);
    const ReadShape refused(swapped.bytes);
    EXPECT_TRUE(refused.failed) << name;
    EXPECT_EQ(refused.shape, nullptr) << name;
  }
}

// A mesh file asking for edge information: a grid of side × side cells, or a pile of count
// triangles in one place.
std::string MeshWithEdges(const std::function<void(btTriangleMesh&)>& add) {
  btTriangleMesh mesh;
  add(mesh);
  btTriangleInfoMap edges;
  btBvhTriangleMeshShape shape(&mesh, true, true);
  // The map is left empty. Attaching it is enough for Bullet to write one with the mesh, and that
  // is what asks the engine for edge information.
  shape.setTriangleInfoMap(&edges);
  return Serialize(shape);
}
// Splits each cell along a diagonal into two triangles, both facing up. The last argument makes
// Bullet reuse equal vertices, so neighbours share their corners.
std::string Grid(int side) {
  return MeshWithEdges([&](btTriangleMesh& mesh) {
    for (int x = 0; x < side; ++x)
      for (int z = 0; z < side; ++z) {
        const btVector3 corner(float(x), 0, float(z));
        mesh.addTriangle(corner, corner + btVector3(0, 0, 1), corner + btVector3(1, 0, 0), true);
        mesh.addTriangle(corner + btVector3(1, 0, 0), corner + btVector3(0, 0, 1), corner + btVector3(1, 0, 1), true);
      }
  });
}
// Adds the same triangle count times, so each one overlaps all the others.
std::string Pile(int count) {
  return MeshWithEdges([&](btTriangleMesh& mesh) {
    for (int i = 0; i < count; ++i) mesh.addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0), true);
  });
}

// Edge information compares each triangle with those it overlaps: a pile of triangles would take
// time quadratic in their count, and is loaded without it.
TEST_F(ShapeFiles, MeshesWhoseTrianglesPileUpComeWithoutEdgeInformation) {
  zyr::Create3DPhysicsWorld();
  const uint32_t floor = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsStaticBody);
  // The grid has 40 * 40 * 2 = 3200 triangles, more than the pile's 2000, yet keeps its edge
  // information. What counts is the overlap: the pile makes 2000 * 1999 / 2, about two million
  // pairs.
  const struct {
    const char* name;
    std::string bytes;
    std::string messages;
  } cases[] = {
      {"grid", Grid(40), ""},
      {"pile", Pile(2000),
       Line("LoadObjectShape: The mesh's triangles overlap too much to smooth the edges between them")},
  };
  for (const auto& c : cases) {
    std::ofstream(folders.DataHome() / "mesh.bcs", std::ios::binary) << c.bytes;
    // Both loads succeed: leaving out the edge information is reported but does not refuse the
    // mesh.
    ASSERT_EQ(zyr::LoadObjectShape(floor, "mesh.bcs"), 1) << c.name;
    EXPECT_EQ(TakeMessages(), c.messages) << c.name;
    ASSERT_EQ(Shape(floor)->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE) << c.name;
    // The loaded shape carries an info map exactly in the case that expects no message.
    EXPECT_EQ(static_cast<btBvhTriangleMeshShape*>(Shape(floor))->getTriangleInfoMap() != nullptr,
              c.messages.empty()) << c.name;
  }
}

}  // namespace
}  // namespace physics3dtest
