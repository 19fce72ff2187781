// The Vulkan renderer's vertex objects: vertex and index data of one drawable, multi-buffered so
// that a refill never waits for a frame in flight. Uploads go through staging buffers recorded
// at the next submission; spare buffers and records age out through the per-frame sweep.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "renderer.h"
#include "vulkanallocator.h"

namespace zyr {

struct VulkanBuffer {
  enum Flag : uint32_t {
    kUsedThisFrame = 0x2,
    kInFlight = 0x4,
    kFree = 0x8,
    kIdle = 0x10,
    kHostVisible = 0x200,  // kept mapped and written directly
    kVertex = 0x400,
    kIndex = 0x800,
  };
  VkBuffer buffer = VK_NULL_HANDLE;
  VmaAllocation allocation = nullptr;
  uint8_t* mapped = nullptr;
  uint32_t flags = 0;
  uint32_t capacity = 0;  // bytes
};

struct VulkanBufferUpload {
  enum State : uint32_t { kSubmitted = 1, kPending = 2, kFree = 3, kIdle = 4 };
  VulkanBuffer* target = nullptr;
  VkBuffer buffer = VK_NULL_HANDLE;  // staging: host-visible, kept mapped
  VmaAllocation allocation = nullptr;
  uint8_t* mapped = nullptr;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t capacity = 0;
  uint32_t state = kFree;
};

struct VulkanBufferCopy {
  enum State : uint32_t { kSubmitted = 1, kPending = 2, kDone = 3 };
  VulkanBuffer* destination = nullptr;
  VulkanBuffer* source = nullptr;
  uint32_t state = kPending;
  uint32_t size = 0;  // from offset 0
};

struct VulkanVertices : RendererVertices {
  enum Flag : uint32_t {
    kInFlight = 0x1,
    kDeleted = 0x20,
    kPendingTransfers = 0x100,
    kIndices32 = 0x1000,
  };
  VulkanVertices* previous = nullptr;  // in the renderer's list of vertex objects, newest first
  VulkanVertices* next = nullptr;
  uint32_t vertexSize = 0;
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  uint32_t flags = 0;
  uint32_t currentVertexBuffer = 0;
  cArray<VulkanBuffer> vertexBuffers{2};
  uint32_t currentIndexBuffer = 0;
  cArray<VulkanBuffer> indexBuffers{2};
  cArray<VulkanBufferUpload> partialUploads{2};
  cArray<VulkanBufferUpload> wholeUploads{2};
  cArray<VulkanBufferCopy> bufferCopies{2};
};

}  // namespace zyr
