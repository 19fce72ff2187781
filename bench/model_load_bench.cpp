// Animated models: a skinned model of the Assimp test models loaded with its node tree by
// zyr::LoadObjectWithChildren beside Assimp's own import of the file with the same settings (the
// loader's floor); that import in the loader's process of its own beside it in this process, for
// the skinned model and a small one, and the process alone, doing nothing; and one frame of 500
// animated objects of 60 bones each (skeleton update and the dual-quaternion bone pass). Medians
// of five runs.
#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <winapi/host.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/filepaths.h"
#include "scene3d/animation3d.h"
#include "scene3d/assimpimport.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace {

const char* const kModel = "/usr/share/assimp/models/X/BCN_Epileptic.X";
const char* const kSmallModel = "/usr/share/assimp/models/Collada/cube_triangulate.dae";

void Engine(benchmark::State& state) {
  if (!std::filesystem::exists(kModel)) return state.SkipWithError("assimp-testmodels is not installed");
  zyr::SetErrorMode(0);
  const std::string file = std::string("raw:") + kModel;
  for (auto _ : state) {
    const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
    benchmark::DoNotOptimize(id);
    zyr::DeleteObjectWithChildren(id);
  }
}

void AssimpImport(benchmark::State& state, const char* model) {
  if (!std::filesystem::exists(model)) return state.SkipWithError("assimp-testmodels is not installed");
  for (auto _ : state) {
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", 3);
    const aiScene* scene = aiImportFileExWithProperties(model, 0x2EF9ECE, nullptr, properties);
    aiReleasePropertyStore(properties);
    benchmark::DoNotOptimize(scene);
    aiReleaseImport(scene);
  }
}

// The processor time of the ended child processes, in milliseconds.
double ChildrenMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The child's processor time is counted beside this process's (the CPU column).
void ImportInItsProcess(benchmark::State& state, const char* model) {
  if (!std::filesystem::exists(model)) return state.SkipWithError("assimp-testmodels is not installed");
  const std::string file = std::string("raw:") + model;
  const double before = ChildrenMs();
  for (auto _ : state) {
    std::string failure;
    const aiScene* scene = zyr::ImportModelScene(file.c_str(), true, failure);
    if (!scene) return state.SkipWithError(failure.c_str());
    aiReleaseImport(scene);
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(ChildrenMs() - before, benchmark::Counter::kAvgIterations);
}

void ProcessAlone(benchmark::State& state) {
  const double before = ChildrenMs();
  for (auto _ : state) {
    const auto result = winapi::host::RunInChildProcess([](const winapi::host::ChildSend&) { return 0; },
                                                        zyr::PathStateLock(), uint64_t(1) << 30, 10'000);
    benchmark::DoNotOptimize(result);
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(ChildrenMs() - before, benchmark::Counter::kAvgIterations);
}

constexpr int kObjects = 500;
constexpr uint32_t kBones = 60;

// A 60-bone tree (each bone the child of bone (i - 1) / 2) with an animation of 30 keys per
// channel on every bone.
zyr::Animation3D* MakeAnimation() {
  auto* animation = new zyr::Animation3D;
  animation->duration = 29;
  animation->SetTrackCount(kBones);
  for (uint32_t b = 0; b < kBones; ++b) {
    zyr::AnimationTrack& track = *animation->GetTrack(b);
    track.boneName.SetStr(("bone" + std::to_string(b)).c_str());
    track.SetKeyCounts(30, 30, 0);
    for (uint32_t k = 0; k < 30; ++k) {
      const float t = float(k), angle = 0.1f * std::sin(t + b);
      track.positionKeys[k] = {t, zyr::ZYRVector(0, 1 + 0.01f * k, 0)};
      track.rotationKeys[k] = {t, zyr::ZYRQuaternion(std::cos(angle), std::sin(angle), 0, 0)};
    }
  }
  animation->BuildNameIndex();
  return animation;
}

void AnimatedObjects(benchmark::State& state) {
  std::vector<std::unique_ptr<zyr::cObject3D>> objects;
  for (int o = 0; o < kObjects; ++o) {
    auto object = std::make_unique<zyr::cObject3D>();
    std::vector<zyr::Bone3D*> bones;
    for (uint32_t b = 0; b < kBones; ++b) {
      auto* bone = new zyr::Bone3D;
      bone->name.SetStr(("bone" + std::to_string(b)).c_str());
      if (b) {
        bone->parentBone = bones[(b - 1) / 2];
        bone->parentBone->AddChild(bone);
      }
      bones.push_back(bone);
    }
    auto* skeleton = new zyr::Skeleton3D;
    skeleton->SetBones(bones.data(), kBones);
    skeleton->AttachRootBones(object.get());
    object->SetSkeleton(skeleton);
    object->animationCount = 1;
    object->animations = new zyr::Animation3D*[1]{MakeAnimation()};
    skeleton->PlayAnimation(object->animations[0], float(o % 29), -1, 1, 0);
    objects.push_back(std::move(object));
  }
  for (auto _ : state)
    for (auto& object : objects) object->Update(1.0f / 60);
  state.counters["bones"] = kObjects * kBones;
}

// Milliseconds, medians of five runs.
void Medians(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(Engine)->Apply(Medians);
BENCHMARK_CAPTURE(AssimpImport, skinned, kModel)->Apply(Medians);
BENCHMARK_CAPTURE(ImportInItsProcess, skinned, kModel)->Apply(Medians);
BENCHMARK_CAPTURE(AssimpImport, small, kSmallModel)->Apply(Medians);
BENCHMARK_CAPTURE(ImportInItsProcess, small, kSmallModel)->Apply(Medians);
BENCHMARK(ProcessAlone)->Apply(Medians);
BENCHMARK(AnimatedObjects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
