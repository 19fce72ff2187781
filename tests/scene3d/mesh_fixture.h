// Meshes over the recording renderer, with errors and warnings kept for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene3d/cmesh.h"
#include "support/message_sink.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace scene3dtest {

// Writes a 32-bit value into a memblock's bytes at the given offset.
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

class Meshes : public testing::Test {
 protected:
  Meshes() { zyr::SetErrorMode(1); }

  // The errors and warnings reported since the previous call, each as "    > text\n".
  std::string TakeMessages() { return sink.Take(); }
  static std::string Line(const std::string& message) { return "    > " + message + "\n"; }

  // The stream of a mesh's first vertex object as floats.
  std::vector<float> Stream(const zyr::cMesh& mesh, uint32_t buffer = 0) const {
    const zyrtest::RecordedVertices v = renderer->ContentsOf(mesh.vertexBuffers[buffer]);
    std::vector<float> floats(v.vertices.size() / 4);
    std::memcpy(floats.data(), v.vertices.data(), floats.size() * 4);
    return floats;
  }

  zyrtest::MessageSink sink;
  zyrtest::InstalledRecordingRenderer renderer;
};

}  // namespace scene3dtest
