// Model files through the import library as a game meets them damaged: only the formats the
// engine supports reach the library, a format it cannot read safely is refused with the load's
// report, and a failure thrown inside the import ends the load with its report.
#include <assimp/cfileio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "object_fixture.h"
#include "scene3d/assimpfileio.h"

namespace {

using scene3dtest::kModels;
using scene3dtest::Objects;

TEST_F(Objects, FormatsTheEngineDoesNotReadAreRefusedWithTheLoadsReport) {
  const std::string md5 = kModels + "MD5/SimpleCube.md5mesh";
  if (!std::filesystem::exists(md5)) GTEST_SKIP() << "assimp-testmodels is not installed";
  // Half a mesh file crashes the library; an OFF file's vertex count exhausts its memory.
  std::string cube(2151, '\0');
  {
    std::FILE* f = std::fopen(md5.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    cube.resize(std::fread(cube.data(), 1, cube.size(), f));
    std::fclose(f);
  }
  const std::string files[] = {RawFile("cube.md5mesh", cube.substr(0, cube.size() / 2)),
                               "raw:" + kModels + "invalid/OutOfMemory.off", RawFile("model", "solid x\n")};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
    EXPECT_EQ(zyr::GetObjectPtr(id)->GetNumMeshes(), 0u);
    EXPECT_EQ(TakeMessages(), Line("Failed to load object \"" + file +
                                   "\" - unsupported file format, the formats read are .obj, .zyo, .dae, .fbx, "
                                   ".glb, .gltf and .x"));
  }
}

TEST_F(Objects, AFailureThrownInsideTheImportEndsTheLoadWithItsReport) {
  // The library's file access is the engine's: made to fail as memory that runs out does.
  aiFileIO* io = zyr::GetAssimpFileIO();
  const aiFileOpenProc open = io->OpenProc;
  io->OpenProc = [](aiFileIO*, const char*, const char*) -> aiFile* { throw std::bad_alloc(); };
  const uint32_t id = zyr::LoadObjectWithChildren("model.dae");
  io->OpenProc = open;
  EXPECT_EQ(zyr::GetObjectPtr(id)->GetNumMeshes(), 0u);
  EXPECT_EQ(TakeMessages().rfind("    > Failed to load object \"model.dae\" - ", 0), 0u);
}

}  // namespace
