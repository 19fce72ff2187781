// The scene the import process sends back, read in the program: a sound one reads whole; one
// whose counts, names, texts or nesting its bytes do not hold is refused before the import
// library's reader, which trusts them, allocates, copies or recurses by them.
#include <gtest/gtest.h>

#include <assimp/cexport.h>
#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "scene3d/assimpimport.h"

namespace {

// Where the header's version and the first chunks of a scene lie: its counts, then the root
// node and its name's length.
constexpr size_t kVersion = 44, kSceneCounts = 512 + 8, kRootNameLength = kSceneCounts + 7 * 4 + 8;
constexpr uint32_t kMeshChunk = 0x1237, kMaterialPropertyChunk = 0x123e;

// A triangle under a root node of `depth` levels, with a material naming a texture.
std::string SceneBlob(int depth = 1) {
  aiScene scene;
  scene.mRootNode = new aiNode("root");
  aiNode* parent = scene.mRootNode;
  for (int level = 1; level < depth; ++level) {
    aiNode* child = new aiNode("node");
    parent->addChildren(1, &child);
    parent = child;
  }
  parent->mNumMeshes = 1;
  parent->mMeshes = new unsigned[1]{0};
  aiMesh* mesh = new aiMesh;
  mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
  mesh->mNumVertices = 3;
  mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->mNumFaces = 1;
  mesh->mFaces = new aiFace[1];
  mesh->mFaces[0].mNumIndices = 3;
  mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
  scene.mNumMeshes = 1;
  scene.mMeshes = new aiMesh*[1]{mesh};
  aiMaterial* material = new aiMaterial;
  const aiString texture("skin.png");
  material->AddProperty(&texture, AI_MATKEY_TEXTURE_DIFFUSE(0));
  scene.mNumMaterials = 1;
  scene.mMaterials = new aiMaterial*[1]{material};
  const std::unique_ptr<const aiExportDataBlob, decltype(&aiReleaseExportBlob)> blob(
      aiExportSceneToBlob(&scene, "assbin", 0), aiReleaseExportBlob);
  return blob ? std::string(static_cast<const char*>(blob->data), blob->size) : "";
}

size_t ChunkAt(const std::string& blob, uint32_t magic) {
  for (size_t at = kSceneCounts; at + 4 <= blob.size(); ++at)
    if (std::memcmp(&blob[at], &magic, 4) == 0) return at;
  return std::string::npos;
}

void Put(std::string& blob, size_t at, uint32_t value) { std::memcpy(&blob[at], &value, 4); }

TEST(ImportedScene, ASoundSceneReadsWhole) {
  for (const int depth : {1, 1000}) {
    SCOPED_TRACE(depth);
    std::string failure;
    const aiScene* scene = zyr::ReadImportedScene(SceneBlob(depth), failure);
    ASSERT_NE(scene, nullptr) << failure;
    EXPECT_EQ(scene->mMeshes[0]->mNumVertices, 3u);
    aiString texture;
    EXPECT_EQ(aiGetMaterialTexture(scene->mMaterials[0], aiTextureType_DIFFUSE, 0, &texture), aiReturn_SUCCESS);
    EXPECT_STREQ(texture.C_Str(), "skin.png");
    aiReleaseImport(scene);
  }
}

TEST(ImportedScene, WhatItsBytesDoNotHoldIsRefused) {
  const struct {
    const char* damage;
    std::function<void(std::string&)> make;
  } cases[] = {
      // Copied whole into a name of 1,024 bytes on the reader's stack.
      {"a name longer than a name holds", [](std::string& b) { Put(b, kRootNameLength, 5000); }},
      // Each allocated (and cleared) in full before the first is read.
      {"200 million vertices", [](std::string& b) { Put(b, ChunkAt(b, kMeshChunk) + 8 + 4, 200'000'000); }},
      {"400 million meshes", [](std::string& b) { Put(b, kSceneCounts + 4, 400'000'000); }},
      // Copied by its own length when the texture is looked up.
      {"a text property longer than its data",
       [](std::string& b) {
         const size_t property = ChunkAt(b, kMaterialPropertyChunk);
         uint32_t keyLength;
         std::memcpy(&keyLength, &b[property + 8], 4);
         Put(b, property + 8 + 4 + keyLength + 4 * 4, 5000);
       }},
      {"a scene cut short", [](std::string& b) { b.resize(b.size() - 1); }},
      // Refused by the reader too, which then leaks what it read from.
      {"a scene of another version", [](std::string& b) { Put(b, kVersion + 4, 1); }},
      // Read by recursion, a kilobyte of stack a level.
      {"10,000 nested nodes", [](std::string& b) { b = SceneBlob(10'000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    std::string blob = SceneBlob();
    c.make(blob);
    std::string failure;
    const aiScene* scene = zyr::ReadImportedScene(blob, failure);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(failure, "the import process sent a damaged scene");
    if (scene) aiReleaseImport(scene);
  }
}

}  // namespace
