// One drawable part of a 3D object: per-vertex attributes kept as separate arrays, an optional
// index list, and the renderer vertex objects built from them. The arrays stay in memory so that
// edits, copies, collision faces and rebuilds after a renderer reset need no source file.
#pragma once

#include <cstdint>
#include <functional>

#include "core/carray.h"
#include "core/cnameregistry.h"
#include "core/csparsearray.h"
#include "core/zyrstring.h"
#include "scene3d/boundingbox.h"
#include "vertexlayout.h"

struct aiMesh;

namespace zyr {

class cImage;
class cObject3D;
class cPointLight;
class Face;
class ZYRQuaternion;
class ZYRShader;
class ZYRShaderConstantArray;
class ZYRShaderConstantValue;
struct RendererBinding;
struct ZYRMeshShaderFeatures;
struct RendererPipeline;
struct RendererVertices;

// A texture stage's UV transform: uv x scale + offset.
struct cUVTransform {
  float offsetU = 0, offsetV = 0;
  float scaleU = 1, scaleV = 1;
};

// One vertex attribute: vertexCount x components floats, or components bytes per vertex.
class cVertexAttrib {
 public:
  enum : uint8_t { kFloat = 0, kUnsignedByte = 1 };

  cVertexAttrib() = default;
  ~cVertexAttrib();
  cVertexAttrib(const cVertexAttrib&) = delete;
  cVertexAttrib& operator=(const cVertexAttrib&) = delete;

  // Replaces the name with a copy of text.
  void SetName(const char* text);
  // Replaces the data with vertexCount vertices of the attribute's type and components,
  // zero-filled.
  void Allocate(uint32_t vertexCount);
  // Takes the other's type, components, normalize, name and vertexCount vertices of its data.
  void CopyFrom(const cVertexAttrib& other, uint32_t vertexCount);
  uint64_t BytesPerVertex() const { return uint64_t(components) * (type == kFloat ? 4 : 1); }

  float* Floats() const { return static_cast<float*>(data); }
  uint8_t* Bytes() const { return static_cast<uint8_t*>(data); }

  void* data = nullptr;  // owned
  char* name = nullptr;  // owned
  uint16_t offset = 0xFFFF;  // in the interleaved vertex, set by the first processing
  uint8_t type = kFloat;
  uint8_t components = 4;
  uint8_t normalize = 0;  // unsigned bytes become 0..1 in the vertex stream
};

class cMesh {
 public:
  enum Flags : uint32_t {
    kSkinned = 0x02,
    kLightMap = 0x04,
    kNormalMap = 0x08,
    kVisible = 0x10,
    kCollision = 0x20,
    kCastsShadows = 0x40,
    kUVTransformsChanged = 0x80,
  };
  // The attribute slots of the nine known names, in this order.
  enum Slot { kPosition, kNormal, kUV, kUV1, kTangent, kBinormal, kColor, kBoneIndices, kBoneWeights, kSlotCount };
  // Largest vertex count one 16-bit indexed vertex object can address.
  static constexpr uint32_t kMaxChunkVertices = 65536;
  static constexpr uint32_t kTextureStages = 16;
  static constexpr uint32_t kUVBoundsStages = 8;  // the stages the shaders name a "uvBounds" uniform for
  static constexpr uint32_t kMaxVertexLights = 8;
  static constexpr uint32_t kMaxPixelLights = 4;
  // The shadow pass tests meshes of at least this many vertices against its frustum.
  static constexpr uint32_t kShadowCullVertices = 20;

  explicit cMesh(cObject3D* object);
  // A copy for a new owner; mode 1 makes an instance that draws its source's vertex data.
  cMesh(cObject3D* object, const cMesh& other, int mode);
  ~cMesh();
  cMesh(const cMesh&) = delete;
  cMesh& operator=(const cMesh&) = delete;

  // An instance mesh whose source mesh is about to go takes its own copy of the vertex data.
  void TakeSourceVertexData();

  void ClearAttributes();
  // count empty attributes in place of the current ones; for builders and readers, after
  // ClearAttributes.
  void MakeAttributes(uint8_t count);
  // A known name fills its slot; any other name is recorded with index + 1.
  void AssignAttribute(const char* name, int index);
  // Makes attribute index a zero-filled float attribute of vertexCount vertices and assigns it.
  float* SetFloatAttribute(int index, const char* name, uint8_t components);

  void ProcessVertexData();
  void UploadVertexData(const float* vertices, uint32_t count, uint32_t strideBytes, const uint32_t* indexList,
                        uint32_t indexListCount);
  void SetVertexBufferCount(uint32_t count);
  void DeleteVertexBuffers();

  void TranslateVertices(float x, float y, float z, bool rebuild);
  void RotateVertices(float w, float x, float y, float z, bool rebuild);
  void ScaleVertices(float x, float y, float z, bool rebuild);
  // Grows box by the vertices weighted more than 0.3 to the bone, in bone space (offset rotation
  // then offset position); with none the box stays as it was, another mesh's vertices in it.
  void ExtendBoneBounds(uint32_t boneIndex, const ZYRVector& offsetPosition, const ZYRQuaternion& offsetRotation,
                        BoundingBox& box) const;

  // Builders: each replaces the vertex data with the shape and processes it.
  void CreateBox(float width, float height, float depth);
  void CreateSphere(float diameter, int rows, int columns);
  void CreateCapsule(float diameter, int rows, int columns, float height, int axis);
  void CreateCone(float height, float diameter, int segments);
  void CreateCylinder(float height, float diameter, int segments);
  void CreatePlane(float width, float height);
  void CreateQuad();
  // heights: (W + 1) x (R + 1) samples, row by row; the chunk covers columns x0..x1, rows z0..z1.
  void CreateHeightMapChunk(const uint16_t* heights, uint32_t W, uint32_t R, uint32_t x0, uint32_t x1, uint32_t z0,
                            uint32_t z1, float sizeX, float sizeY, float sizeZ);

  // Readers: each replaces the vertex data and processes it; bad input leaves a report.
  // A Wavefront OBJ file split into lines (trimmed in place); height above 0 scales the model
  // to that height. On failure the mesh is left empty. fileName names the file in messages.
  void LoadOBJ(uint32_t lineCount, char** lines, float height, const char* fileName);
  // The mesh in the mesh memblock layout, in a new[] block the caller owns.
  void GetMemblockData(uint32_t* size, uint8_t** data) const;
  // A refused memblock leaves the vertex data as it was.
  void SetFromMemblock(uint32_t size, const uint8_t* data);
  // An imported mesh; scaleMode 0 makes it scale units tall, 1 multiplies it by scale.
  // boneIndex, when set, gives the owning object's skeleton index of a bone name (-1 when
  // absent) and makes a mesh with bones skinned; objectID names the object in messages.
  void SetFromAssimpMesh(const aiMesh* source, float scale, int scaleMode, uint32_t objectID,
                         const std::function<int(const char*)>& boneIndex);

  // The mesh's triangles as a new face list (head returned); *lastFace receives its tail.
  Face* CreateCollisionFaces(Face** lastFace) const;

  // Appearance. Stages above 15 are ignored.
  // Null leaves the choice to the next draw, which generates a shader for the mesh's features.
  void SetShader(ZYRShader* shader);
  // Stage 1 loses its light-map role and stage 2 its normal-map role; null clears the stage.
  void SetImage(cImage* image, uint32_t stage);
  void SetLightMap(cImage* image);
  void SetNormalMap(cImage* image);
  void SetNormalMapScale(float u, float v);
  void SetUVOffset(uint32_t stage, float u, float v);
  void SetUVScale(uint32_t stage, float u, float v);

  // Drawing: the steps of Draw, public for the object layer and the tests.
  // Against the current camera's frustum; for a skinned mesh against its bones' boxes.
  bool IsInView();
  // Against the shadow projection; small meshes always pass.
  bool IsInShadowView();
  // Up to 8 per-vertex and 4 per-pixel point lights that reach the mesh.
  void SelectLights();
  // Settles the final shader for this draw; false when there is none (reported).
  bool ChooseShader();
  // Run on the mesh that holds the attributes: an offset per shader attribute, by its kind or
  // name; a missing attribute reads offset 0, with a warning.
  void FillVertexLayout(ZYRVertexLayout& target, const ZYRShader* shader) const;
  void UpdateUVBounds();
  void Draw();
  void DrawShadow();

  cImage* GetImage(uint32_t stage) const { return images.GetItem(stage); }
  ZYRShader* GetBaseShader() const { return baseShader; }
  ZYRShader* GetFinalShader() const { return finalShader; }
  bool IsNormalMapped() const { return images.GetItem(2) && (flags & kNormalMap); }

  bool HasNormals() const { return Source().slots[kNormal] >= 0; }
  bool HasTangents() const { return Source().slots[kTangent] >= 0; }
  bool HasBinormals() const { return Source().slots[kBinormal] >= 0; }
  bool HasUVs() const { return Source().slots[kUV] >= 0; }
  bool HasUV1() const { return Source().slots[kUV1] >= 0; }
  bool HasVertexColors() const { return Source().slots[kColor] >= 0; }
  bool HasValidBones() const;

  // The attribute of a slot, or null.
  cVertexAttrib* GetAttribute(Slot slot) const { return slots[slot] >= 0 ? &attributes[slots[slot]] : nullptr; }
  const cMesh& Source() const { return sourceMesh ? *sourceMesh : *this; }

  BoundingBox bounds{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
  float radius = 0;  // largest distance of a position from the mesh origin
  uint32_t flags = kVisible | kCollision | kCastsShadows;
  ZYRString name;
  cObject3D* object;        // owner; not owned
  cMesh* sourceMesh = nullptr;  // for an instance, the mesh whose vertex objects it draws
  RendererVertices** vertexBuffers = nullptr;
  cNameRegistry attributeNames{8};
  cVertexAttrib* attributes = nullptr;
  ZYRVertexLayout layout, shadowLayout;
  uint32_t* indices = nullptr;
  uint32_t indexCount = 0;
  float importScale = 1;
  float normalMapScaleU = 1, normalMapScaleV = 1;
  uint32_t vertexCount = 0;
  uint16_t vertexBufferCount = 0;
  uint8_t attributeCount = 0;
  int8_t slots[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  uint8_t primitive = kPrimitiveTriangleList;

  // Drawing state
  cSparseArray<cImage> images{kTextureStages};  // not owned
  ZYRShader* baseShader = nullptr;   // counted
  ZYRShader* finalShader = nullptr;  // counted: the base shader or its lighting variant
  ZYRShader* shadowShader = nullptr;  // not counted
  ZYRShaderConstantValue* normalScaleConstant = nullptr;  // owned, as are all constants here
  ZYRShaderConstantArray* vsLightPosConstant = nullptr;
  ZYRShaderConstantArray* vsLightColorConstant = nullptr;
  ZYRShaderConstantArray* psLightPosConstant = nullptr;
  ZYRShaderConstantArray* psLightColorConstant = nullptr;
  cArray<ZYRShaderConstantValue> drawConstants{5};
  cSparseArray<cUVTransform> uvTransforms{kTextureStages};  // owned
  cSparseArray<ZYRShaderConstantValue> uvBoundsConstants{kUVBoundsStages};
  cPointLight* vertexLights[kMaxVertexLights] = {};
  cPointLight* pixelLights[kMaxPixelLights] = {};
  uint32_t vertexLightCount = 0;
  uint32_t pixelLightCount = 0;
  RendererPipeline* pipeline = nullptr;
  RendererBinding* constantBinding = nullptr;
  RendererPipeline* shadowPipeline = nullptr;
  RendererBinding* shadowConstantBinding = nullptr;

 private:
  // The other's vertex count, attributes and indices, then processed; for an empty mesh.
  void CopyVertexData(const cMesh& other);
  // The builders' common start: three float attributes, position 3, normal 3 and uv 2.
  void BeginShape(uint32_t vertices, uint32_t indexTotal);
  // The sphere grid and its indices; a capsule's hemispheres moved e apart along y.
  void BeginRoundShape(float diameter, int rows, int columns, float e, bool sphere);
  void UploadOne(const void* stream, uint32_t count, uint32_t strideBytes);
  // The imported bones' weights and skeleton indices as attributes first and first + 1.
  void SetBonesFromAssimp(const aiMesh* source, int first, uint32_t objectID,
                          const std::function<int(const char*)>& boneIndex);
  cUVTransform* UVTransformOf(uint32_t stage);
  // The drawing state a copy takes over; the renderer handles start empty.
  void CopyDrawingState(const cMesh& other);
  void DeleteDrawingState();
  ZYRMeshShaderFeatures GetShaderFeatures() const;
};

}  // namespace zyr
