// Model files into objects: the reader chosen by extension, the Assimp path flat and with the
// node tree (bones, child objects, animations) against a direct import, and the child IDs.
#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registries.h"
#include "object_fixture.h"
#include "scene3d/animation3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Objects;

using scene3dtest::kModels;
using scene3dtest::kSkinned;
const std::string kRigid = kModels + "FBX/spider.fbx";   // 4 rigid meshes in 5 nodes

bool HaveModels() { return std::filesystem::exists(kSkinned) && std::filesystem::exists(kRigid); }

zyr::cObject3D* Object(uint32_t id) { return zyr::GetObjectPtr(id); }

// The same import as the loader's, straight from the file.
struct DirectImport {
  DirectImport(const std::string& file, bool withChildren) {
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", 3);
    scene = aiImportFileExWithProperties(file.c_str(), withChildren ? 0x2EF9ECE : 0x2AF9FCE, nullptr, properties);
    aiReleasePropertyStore(properties);
  }
  ~DirectImport() { aiReleaseImport(scene); }
  static uint32_t Nodes(const aiNode* node) {
    uint32_t count = 1;
    for (uint32_t i = 0; i < node->mNumChildren; ++i) count += Nodes(node->mChildren[i]);
    return count;
  }
  const aiScene* scene;
};

TEST_F(Objects, TheExtensionChoosesTheReader) {
  const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  const uint32_t fromObj = zyr::LoadObject(RawFile("model.OBJ", obj).c_str());
  ASSERT_EQ(Object(fromObj)->GetNumMeshes(), 1u);
  EXPECT_EQ(Object(fromObj)->GetMesh(0)->vertexCount, 3u);
  EXPECT_STREQ(Object(fromObj)->name.GetStr(), "");  // the importer would name the root node

  const uint32_t fromZyo = zyr::LoadObject(RawFile("other.ZYO", "Scene { Object { } }").c_str());
  EXPECT_EQ(Object(fromZyo)->GetNumMeshes(), 0u);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, GltfFilesLoadThroughTheFileGlue) {
  if (!HaveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
  const struct {
    const char* file;
    const char* texture;
  } cases[] = {{"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", "*0"},  // embedded
               {"glTF2/BoxTextured-glTF/BoxTextured.gltf", "CesiumLogoFlat.png"}};
  for (const auto& c : cases) {
    const uint32_t id = zyr::LoadObject(("raw:" + kModels + c.file).c_str());
    ASSERT_EQ(Object(id)->GetNumMeshes(), 1u) << c.file;
    EXPECT_EQ(Object(id)->GetMesh(0)->indexCount, 36u) << c.file;
    ASSERT_EQ(Object(id)->textureCount, 1u) << c.file;
    EXPECT_STREQ(Object(id)->textureNames[0].GetStr(), c.texture) << c.file;
  }
  EXPECT_EQ(TakeMessages(), "");
}

// A glTF file of count triangles, each its own node, mesh and textured material.
std::string TexturedMaterials(int count) {
  // One triangle: (0,0,0) (1,0,0) (0,1,0) as little-endian floats, base64.
  const std::string triangle = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";
  std::string nodes, meshes, materials, textures, images, sceneNodes;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i), comma = i ? "," : "";
    sceneNodes += comma + n;
    nodes += comma + "{\"mesh\":" + n + ",\"translation\":[" + n + ",0,0]}";
    meshes += comma + "{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"material\":" + n + "}]}";
    materials += comma + "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + n + "}}}";
    textures += comma + "{\"source\":" + n + "}";
    images += comma + "{\"uri\":\"texture" + n + ".png\"}";
  }
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + sceneNodes + "]}],\"nodes\":[" +
         nodes + "],\"meshes\":[" + meshes + "],\"materials\":[" + materials + "],\"textures\":[" + textures +
         "],\"images\":[" + images +
         "],\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64," + triangle +
         "\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],\"accessors\":[{\"bufferView\":0,"
         "\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]}]}";
}

// A glTF file (with its buffer beside it) of one skinned triangle mesh per x offset, corners
// (x, 0, 0), (x + 1, 0, 0) and (x, 1, 0), each vertex weighted wholly to joint 0 of its node's
// skin. nodes and skins are JSON lists; a skin's inverse bind matrix is accessor offsets.size() + 2.
class SkinnedModels : public Objects {
 protected:
  std::string SkinnedGltf(const std::string& name, const std::vector<float>& offsets, const std::string& nodes,
                          const std::string& skins) {
    std::vector<float> floats;
    for (float x : offsets) floats.insert(floats.end(), {x, 0, 0, x + 1, 0, 0, x, 1, 0});
    for (int v = 0; v < 3; ++v) floats.insert(floats.end(), {1, 0, 0, 0});
    floats.insert(floats.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    std::string buffer(floats.size() * 4, '\0');
    std::memcpy(buffer.data(), floats.data(), buffer.size());
    const size_t positions = offsets.size() * 36, weightsAt = positions + 12;
    buffer.insert(positions, 12, '\0');  // joint indices, four bytes a vertex
    folder.Write(name + ".bin", buffer);

    const std::string n = std::to_string(offsets.size());
    std::string meshes, views, accessors;
    for (size_t i = 0; i < offsets.size(); ++i) {
      const std::string m = std::to_string(i), comma = i ? "," : "";
      meshes += comma + "{\"primitives\":[{\"attributes\":{\"POSITION\":" + m + ",\"JOINTS_0\":" + n +
                ",\"WEIGHTS_0\":" + std::to_string(offsets.size() + 1) + "}}]}";
      views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(i * 36) + ",\"byteLength\":36},";
      accessors += "{\"bufferView\":" + m + ",\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[" +
                   std::to_string(offsets[i]) + ",0,0],\"max\":[" + std::to_string(offsets[i] + 1) + ",1,0]},";
    }
    const auto view = [](size_t offset, size_t length) {
      return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(length) + "}";
    };
    const auto accessor = [&](size_t v, const char* component, const char* type, int count) {
      return "{\"bufferView\":" + std::to_string(offsets.size() + v) + ",\"componentType\":" + component +
             ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"}";
    };
    views += view(positions, 12) + "," + view(weightsAt, 48) + "," + view(weightsAt + 48, 64);
    accessors += accessor(0, "5121", "VEC4", 3) + "," + accessor(1, "5126", "VEC4", 3) + "," +
                 accessor(2, "5126", "MAT4", 1);
    return RawFile(name + ".gltf",
                   "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
                       ",\"skins\":" + skins + ",\"meshes\":[" + meshes + "],\"buffers\":[{\"byteLength\":" +
                       std::to_string(buffer.size()) + ",\"uri\":\"" + name + ".bin\"}],\"bufferViews\":[" + views +
                       "],\"accessors\":[" + accessors + "]}");
  }
};

TEST_F(SkinnedModels, AMeshUsedByTwoNodesTakesTheLastNodesScaleNotTheirProduct) {
  // The second node names no skin: the importer would give a twice-skinned mesh its bones twice
  // and lose the first ones.
  const std::string file = SkinnedGltf("shared", {0},
                                       "[{\"children\":[1,2,3]},{\"name\":\"joint\"},"
                                       "{\"mesh\":0,\"skin\":0,\"scale\":[2,2,2]},{\"mesh\":0,\"scale\":[3,3,3]}]",
                                       "[{\"joints\":[1],\"inverseBindMatrices\":3}]");
  const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
  TakeMessages();  // the once-per-run warning about the scaled nodes
  ASSERT_EQ(Object(id)->GetNumMeshes(), 1u);
  const zyr::cMesh& mesh = *Object(id)->GetMesh(0);
  EXPECT_FLOAT_EQ(mesh.bounds.maxX, 3);  // scaled twice in place it would be 6
  EXPECT_FLOAT_EQ(mesh.bounds.maxY, 3);
  EXPECT_FLOAT_EQ(mesh.bounds.minX, 0);
  // A second load starts again from the file.
  const uint32_t again = zyr::LoadObjectWithChildren(file.c_str());
  EXPECT_FLOAT_EQ(Object(again)->GetMesh(0)->bounds.maxX, 3);
}

TEST_F(SkinnedModels, EveryBoneKeepsTheBoxOfItsOwnMesh) {
  const std::string file = SkinnedGltf("two", {0, 5},
                                       "[{\"children\":[1,2,3,4]},{\"name\":\"j0\"},{\"name\":\"j1\"},"
                                       "{\"mesh\":0,\"skin\":0},{\"mesh\":1,\"skin\":1}]",
                                       "[{\"joints\":[1],\"inverseBindMatrices\":4},{\"joints\":[2],\"inverseBindMatrices\":4}]");
  const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
  zyr::cObject3D& object = *Object(id);
  ASSERT_EQ(object.GetNumMeshes(), 2u);
  ASSERT_NE(object.skeleton, nullptr);
  // Each joint holds its own triangle in its (identity) offset space; every other bone moves no
  // vertex and has the zero box. Fixing the pivot where it is rebuilds the same boxes.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (uint32_t b = 0; b < object.skeleton->GetBoneCount(); ++b) {
      const zyr::Bone3D& bone = *object.skeleton->GetBone(b);
      SCOPED_TRACE(bone.name.GetStr());
      const float x = bone.name.CompareTo("j0") == 0 ? 0 : bone.name.CompareTo("j1") == 0 ? 5 : -1;
      const bool moves = x >= 0;
      EXPECT_FLOAT_EQ(bone.box.minX, moves ? x : 0);
      EXPECT_FLOAT_EQ(bone.box.maxX, moves ? x + 1 : 0);
      EXPECT_FLOAT_EQ(bone.box.minY, 0);
      EXPECT_FLOAT_EQ(bone.box.maxY, moves ? 1 : 0);
      EXPECT_FLOAT_EQ(bone.box.minZ, 0);
      EXPECT_FLOAT_EQ(bone.box.maxZ, 0);
    }
    zyr::FixObjectPivot(id);
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, FortyTexturedMaterialsGiveThirtyNames) {
  const uint32_t id = zyr::LoadObject(RawFile("many.gltf", TexturedMaterials(40)).c_str());
  EXPECT_EQ(Object(id)->GetNumMeshes(), 40u);
  EXPECT_EQ(Object(id)->textureCount, 30u);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, AMissingFileGivesARegisteredEmptyObject) {
  const uint32_t id = zyr::LoadObject("missing.fbx");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(zyr::GetObjectExists(id), 1);
  EXPECT_EQ(Object(id)->GetNumMeshes(), 0u);
  EXPECT_EQ(TakeMessages().rfind("    > Failed to load object \"missing.fbx\" - ", 0), 0u);
  zyr::LoadObject("missing.obj");
  EXPECT_NE(TakeMessages().find(Line("Failed to load object \"missing.obj\", file not found")), std::string::npos);
}

TEST_F(Objects, ASkinnedModelWithChildrenMatchesADirectImport) {
  if (!HaveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
  const DirectImport direct(kSkinned, true);
  ASSERT_NE(direct.scene, nullptr);
  const uint32_t id = zyr::LoadObjectWithChildren(("raw:" + kSkinned).c_str());
  zyr::cObject3D& object = *Object(id);
  ASSERT_NE(object.skeleton, nullptr);
  EXPECT_EQ(object.skeleton->GetBoneCount(), DirectImport::Nodes(direct.scene->mRootNode));
  EXPECT_STREQ(object.skeleton->GetBone(0)->name.GetStr(), direct.scene->mRootNode->mName.C_Str());
  EXPECT_EQ(object.skeleton->GetBone(0)->GetParent(), &object);
  uint32_t skinned = 0;
  for (uint32_t m = 0; m < direct.scene->mNumMeshes; ++m) skinned += direct.scene->mMeshes[m]->mNumBones > 0;
  EXPECT_EQ(object.GetNumMeshes(), skinned);
  EXPECT_TRUE(object.GetMesh(0)->HasValidBones());
  ASSERT_EQ(object.animationCount, direct.scene->mNumAnimations);
  const struct {
    const char* name;
    float duration;
  } animations[] = {{"Wuson_Run", 4640}, {"Wuson_Walk", 17280}, {"Wuson_Bind", 0}};  // in ticks
  ASSERT_EQ(object.animationCount, 3u);
  for (uint32_t a = 0; a < 3; ++a) {
    EXPECT_STREQ(object.animations[a]->name.GetStr(), animations[a].name);
    // Kept in seconds: the file counts 4800 ticks a second.
    EXPECT_FLOAT_EQ(direct.scene->mAnimations[a]->mTicksPerSecond, 4800);
    EXPECT_FLOAT_EQ(object.animations[a]->duration, animations[a].duration / 4800);
  }
  // Every bone the mesh names has a box of its vertices.
  EXPECT_GT(object.skeleton->GetBone(1)->box.maxX, -1e8f);

  // Without children: one object with every mesh, no skeleton.
  const DirectImport flat(kSkinned, false);
  const uint32_t single = zyr::LoadObject(("raw:" + kSkinned).c_str());
  EXPECT_EQ(Object(single)->skeleton, nullptr);
  EXPECT_EQ(Object(single)->GetNumMeshes(), flat.scene->mNumMeshes);
  EXPECT_EQ(Object(single)->childObjectCount, 0u);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, RigidMeshesGoToChildObjectsUnderTheirBones) {
  if (!HaveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
  const DirectImport direct(kRigid, true);
  ASSERT_NE(direct.scene, nullptr);
  const uint32_t id = zyr::LoadObjectWithChildren(("raw:" + kRigid).c_str());
  zyr::cObject3D& object = *Object(id);
  // Its nodes are scaled: the warning comes once in the run, whichever test loads it first.
  const std::string messages = TakeMessages();
  EXPECT_TRUE(messages.empty() ||
              messages == Line("Bone transform matrix contains scale values, scaling of bones is not supported and "
                               "will be ignored"))
      << messages;
  EXPECT_EQ(object.GetNumMeshes(), 0u);
  ASSERT_NE(object.skeleton, nullptr);
  EXPECT_EQ(object.skeleton->GetBoneCount(), DirectImport::Nodes(direct.scene->mRootNode));
  ASSERT_GT(object.childObjectCount, 0u);
  uint32_t meshes = 0;
  for (uint32_t i = 0; i < object.childObjectCount; ++i) {
    const uint32_t childID = object.childObjectIDs[i];
    EXPECT_EQ(childID, id + 1 + i);  // issued after the parent's, in the order made
    zyr::cObject3D* child = Object(childID);
    ASSERT_NE(child, nullptr);
    const zyr::Bone3D* bone = object.skeleton->FindBone(child->name.GetStr());
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(child->GetParent(), bone);
    meshes += child->GetNumMeshes();
  }
  EXPECT_EQ(meshes, direct.scene->mNumMeshes);

  // A second load deletes the children of the first.
  const uint32_t firstChild = object.childObjectIDs[0];
  object.LoadObject(("raw:" + kRigid).c_str(), 1, 0);
  EXPECT_EQ(zyr::GetObjectExists(firstChild), 0);
  EXPECT_EQ(zyr::GetObjectExists(object.childObjectIDs[0]), 1);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, OnlyTheLoadersOwnChildrenAreDeletedThroughItsList) {
  if (!HaveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
  const uint32_t id = zyr::LoadObjectWithChildren(("raw:" + kRigid).c_str());
  ASSERT_GE(Object(id)->childObjectCount, 1u);
  const uint32_t childID = Object(id)->childObjectIDs[0];
  zyr::DeleteObject(childID);
  zyr::CreateObjectBox(childID, 1, 1, 1);  // another object takes the freed ID
  const uint32_t other = zyr::LoadObjectWithChildren(("raw:" + kRigid).c_str());
  const uint32_t otherChild = Object(other)->childObjectIDs[0];
  zyr::DeleteObjectWithChildren(id);
  zyr::DeleteObjectWithChildren(other);
  EXPECT_EQ(zyr::GetObjectExists(childID), 1);
  EXPECT_EQ(zyr::GetObjectExists(otherChild), 0);  // its own children still go
}

}  // namespace
