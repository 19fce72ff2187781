// Model files through Assimp: flat (every mesh in the object) or with the node tree, where every
// node becomes a bone, skinned meshes stay with the object, rigid meshes go to a child object
// below their node's bone, and the animations come along. The scene is imported in a process of
// its own.
#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "core/apperrors.h"
#include "core/registries.h"
#include "scene3d/animation3d.h"
#include "scene3d/assimpimport.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/skeleton3d.h"

namespace zyr {
namespace {

// Each axis may be off by up to about 0.01, which absorbs rounding from the matrix decomposition:
// 1.005 passes as unscaled, 1.02 does not, and neither does a mirrored axis of -1.
bool Scaled(const aiVector3D& s) {
  return std::fabs(s.x - 1) > 0.01f || std::fabs(s.y - 1) > 0.01f || std::fabs(s.z - 1) > 0.01f;
}

// The exchange returns the previous value, so exactly one caller sees false and reports, even when
// several threads arrive together.
void WarnOnce(std::atomic<bool>& given, const char* text) {
  if (!given.exchange(true)) ReportMessage("Warning", __FILE__, __LINE__, "%s", text);
}

// The imported vertex data of a skinned mesh as the file gave it, so that every node using the
// mesh scales it from there rather than on top of another node's scale.
struct ImportedVertices {
  std::vector<aiVector3D> positions, normals, tangents, bitangents;
};

// Only the first call for a mesh copies. Later calls find kept filled and leave it alone, because
// by then data holds vertices that were already scaled.
void Keep(std::vector<aiVector3D>& kept, const aiVector3D* data, uint32_t count) {
  if (data && kept.empty()) kept.assign(data, data + count);
}

// Rewrites the mesh in place from the kept originals, so the last node to use it decides its
// scale: nodes with scales 2 and 3 leave it 3 times its imported size, not 6.
void ScaleSkinnedMesh(aiMesh& mesh, ImportedVertices& original, const aiVector3D& scale) {
  const uint32_t n = mesh.mNumVertices;
  Keep(original.positions, mesh.mVertices, n);
  Keep(original.normals, mesh.mNormals, n);
  Keep(original.tangents, mesh.mTangents, n);
  Keep(original.bitangents, mesh.mBitangents, n);
  for (uint32_t v = 0; v < n; ++v) {
    const aiVector3D& p = original.positions[v];
    mesh.mVertices[v] = aiVector3D(p.x * scale.x, p.y * scale.y, p.z * scale.z);
  }
  aiVector3D* directions[3] = {mesh.mNormals, mesh.mTangents, mesh.mBitangents};
  const std::vector<aiVector3D>* kept[3] = {&original.normals, &original.tangents, &original.bitangents};
  for (int d = 0; d < 3; ++d) {
    // A direction array that the mesh lacks has no kept copy either, so it must be skipped before
    // the copy is indexed.
    if (!directions[d]) continue;
    for (uint32_t v = 0; v < n; ++v) {
      const aiVector3D& a = (*kept[d])[v];
      // Dividing keeps a normal perpendicular to the stretched surface. With scale (2, 1, 1) the
      // normal (0.6, 0.8, 0) becomes (0.3, 0.8, 0), still at right angles to the surface direction
      // (0.8, -0.6, 0), which stretches to (1.6, -0.6, 0). The length is then brought back to 1,
      // and a zero vector stays zero.
      aiVector3D b(a.x / scale.x, a.y / scale.y, a.z / scale.z);
      const float length = b.Length();
      directions[d][v] = length > 0 ? b / length : b;
    }
  }
}

}  // namespace

// The old meshes, child objects and animations go before the import starts, so a failed import
// leaves the object without them. The existing skeleton is replaced or removed only once a usable
// scene has arrived.
void cObject3D::LoadWithAssimp(const char* fileName, bool withChildren, float height) {
  DeleteMeshes();
  DeleteChildObjects();
  DeleteAnimations();
  // The skeleton may outlive this load (a failed import keeps it): it must not hold the freed
  // animations.
  if (skeleton) skeleton->ResetAnimation();

  std::string failure;
  const aiScene* scene = ImportModelScene(fileName, withChildren, failure);
  if (!scene) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load object \"%s\" - %s", fileName, failure.c_str());
    CreateCollisionData();  // drops the tree of the meshes just deleted
    return;
  }
  if (!scene->mNumMeshes || !scene->mRootNode) {
    aiReleaseImport(scene);
    CreateCollisionData();
    return;
  }
  bool hasBones = false;
  for (uint32_t m = 0; m < scene->mNumMeshes; ++m) hasBones |= scene->mMeshes[m]->mNumBones > 0;
  name.SetStr(scene->mRootNode->mName.C_Str());

  // Only the first diffuse texture of a material is taken, and a material without one uses no
  // slot. If materials 0 and 2 have textures, their names land in slots 0 and 1, so a slot number
  // is not a material number.
  for (uint32_t m = 0; m < scene->mNumMaterials && textureCount < kMaxTextureNames; ++m) {
    const aiMaterial* material = scene->mMaterials[m];
    aiString path;
    if (aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE) >= 1 &&
        aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &path, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr) == aiReturn_SUCCESS)
      textureNames[textureCount++].SetStr(path.C_Str());
  }

  // A lone root node without bones or animations has no hierarchy to keep, so it is loaded flat
  // even when children were asked for.
  if (withChildren && (scene->mRootNode->mNumChildren || hasBones || scene->mNumAnimations)) {
    BuildHierarchy(scene);
  } else {
    for (uint32_t m = 0; m < scene->mNumMeshes; ++m) {
      cMesh* mesh = new cMesh(this);
      // The height applies to the first mesh, and the others reuse the importScale it ended up
      // with, so the parts keep their relative sizes. DeleteMeshes emptied the list earlier, which
      // makes meshes[0] that first mesh.
      if (m == 0)
        mesh->SetFromAssimpMesh(scene->mMeshes[m], height, 0, objID, nullptr);
      else
        mesh->SetFromAssimpMesh(scene->mMeshes[m], meshes[0]->importScale, 1, objID, nullptr);
      AddMesh(mesh, false);
    }
    SetSkeleton(nullptr);
  }
  // Both branches read the scene's meshes, and BuildHierarchy its nodes and animations too, so the
  // release has to wait until they are done.
  aiReleaseImport(scene);
  CreateCollisionData();
}

// Works in passes that depend on each other: the node walk makes the bones and rigid child objects
// and scales the skinned vertices, then the skeleton is installed, the bone offsets are filled in,
// and only then are the skinned meshes converted, since they look up bone indices in that
// skeleton.
void cObject3D::BuildHierarchy(const aiScene* scene) {
  static std::atomic<bool> nodeScaleWarned{false}, offsetScaleWarned{false};
  std::vector<Bone3D*> bones;
  std::vector<ImportedVertices> originals(scene->mNumMeshes);
  std::vector<uint32_t> children;
  bool outOfIDs = false;

  struct Queued {
    const aiNode* node;
    Bone3D* parent;
  };
  // The queue gives a breadth-first walk, so a parent enters bones before its children. A root
  // with children A and B, where A has a child C, yields root, A, B, C.
  std::deque<Queued> queue{{scene->mRootNode, nullptr}};
  while (!queue.empty()) {
    const auto [node, parent] = queue.front();
    queue.pop_front();
    Bone3D* bone = new Bone3D;
    bone->name.SetStr(node->mName.C_Str());
    bones.push_back(bone);
    if (parent) {
      bone->parentBone = parent;
      parent->AddChild(bone);
    } else {
      bone->flags |= Bone3D::kRoot;
      AddChild(bone);
    }
    for (uint32_t c = 0; c < node->mNumChildren; ++c) queue.push_back({node->mChildren[c], bone});

    aiVector3D scale, position;
    aiQuaternion rotation;
    node->mTransformation.Decompose(scale, rotation, position);
    cObject3D* child = nullptr;
    for (uint32_t i = 0; i < node->mNumMeshes; ++i) {
      const uint32_t m = node->mMeshes[i];
      if (m >= scene->mNumMeshes) continue;
      aiMesh* source = scene->mMeshes[m];
      if (source->mNumBones) {
        // The mesh is only scaled here. The conversion waits for the later pass, which makes one
        // cMesh per skinned mesh however many nodes refer to it.
        ScaleSkinnedMesh(*source, originals[m], scale);
        continue;
      }
      // The child object is made at the node's first rigid mesh and shared by the rest of that
      // node's rigid meshes. Once the IDs run out, outOfIDs stops further attempts, so the error
      // appears once per load while the remaining nodes still get their bones.
      if (!child && !outOfIDs) child = MakeChildObject(node->mName.C_Str(), bone, children, outOfIDs);
      if (!child) continue;
      cMesh* mesh = new cMesh(child);
      mesh->SetFromAssimpMesh(source, 1, 1, child->objID, nullptr);
      child->AddMesh(mesh, false);
    }
    if (child) child->CreateCollisionData();

    if (Scaled(scale))
      WarnOnce(nodeScaleWarned,
               "Bone transform matrix contains scale values, scaling of bones is not supported and will be ignored");
    // The node's transform becomes both the current pose and the bind pose; its scale is left out
    // of both.
    bone->SetNodePosition(position.x, position.y, position.z);
    bone->SetNodeRotation(rotation.w, rotation.x, rotation.y, rotation.z);
    bone->bindPosition = {position.x, position.y, position.z};
    bone->bindRotation = {rotation.w, rotation.x, rotation.y, rotation.z};
  }

  Skeleton3D* built = new Skeleton3D;
  built->SetBones(bones.data(), uint32_t(bones.size()));
  SetSkeleton(built);
  for (uint32_t id : children) AddChildObjectID(id);

  for (uint32_t m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* source = scene->mMeshes[m];
    for (uint32_t b = 0; b < source->mNumBones; ++b) {
      // Bones are matched to nodes by name, and one without a matching node is skipped. When
      // several meshes list the same bone, the offset from the last of them stays.
      Bone3D* bone = skeleton->FindBone(source->mBones[b]->mName.C_Str());
      if (!bone) continue;
      aiVector3D scale, position;
      aiQuaternion rotation;
      source->mBones[b]->mOffsetMatrix.Decompose(scale, rotation, position);
      bone->offsetPosition = {position.x, position.y, position.z};
      bone->offsetRotation = {rotation.w, rotation.x, rotation.y, rotation.z};
      if (Scaled(scale)) WarnOnce(offsetScaleWarned, "Bone offset matrix contains scale values, it may not display correctly");
    }
  }
  const auto boneIndex = [this](const char* boneName) { return skeleton->FindBoneIndex(boneName); };
  for (uint32_t m = 0; m < scene->mNumMeshes; ++m) {
    if (!scene->mMeshes[m]->mNumBones) continue;
    cMesh* mesh = new cMesh(this);
    mesh->SetFromAssimpMesh(scene->mMeshes[m], 1, 1, objID, boneIndex);
    AddMesh(mesh, false);
  }
  // Needs both the skeleton and the skinned meshes in place, because it goes through the object's
  // mesh list to grow the bone boxes.
  RebuildBoneBounds();

  if (!scene->mNumAnimations) return;
  animationCount = scene->mNumAnimations;
  animations = new Animation3D*[animationCount];
  for (uint32_t a = 0; a < animationCount; ++a) {
    animations[a] = new Animation3D;
    animations[a]->CreateFromAssimp(scene->mAnimations[a]);
  }
}

// Registers the new object under a free ID, lists it with the manager and hangs it below the bone.
// The ID also goes into children, from which BuildHierarchy later records it in the parent object.
// An ID of 0 means none is free: the method then sets outOfIDs and returns null.
cObject3D* cObject3D::MakeChildObject(const char* nodeName, Bone3D* bone, std::vector<uint32_t>& children,
                                      bool& outOfIDs) {
  const uint32_t id = object3DRegistry.GetFreeID(cIdRegistry<cObject3D>::kMaxID);
  if (!id) {
    outOfIDs = true;
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load object %u, no free IDs left for its child objects, the rest of the model is skipped",
                  objID);
    return nullptr;
  }
  cObject3D* child = new cObject3D;
  child->name.SetStr(nodeName);
  child->objID = id;
  object3DRegistry.AddItem(child, id);
  objectMgr.AddObject(child);
  children.push_back(id);
  bone->AddChild(child);
  return child;
}

}  // namespace zyr
