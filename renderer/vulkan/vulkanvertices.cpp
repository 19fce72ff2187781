// Vertex objects: creation, whole refills and range updates, and the choice of the buffer they
// go into.
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Keeps the vertex and index data of each object in several buffers, so that new data goes to one
// the GPU is not reading. The Set calls note the element count and refill through FillBuffer; the
// Update calls go through UpdateRange, which may first move the object to another buffer and carry
// the old contents over. Both end in WriteWhole or WriteRange: a mapped buffer is written at once,
// any other gets a pending staging record. Objects with pending records or copies are put on
// pendingBufferTransfers; no transfer command is recorded here.
bool Busy(const VulkanBuffer* buffer) {
  return buffer->flags & (VulkanBuffer::kUsedThisFrame | VulkanBuffer::kInFlight);
}

// The flag stands for membership of the list, so an object with several pending transfers is
// listed once.
void ListPending(cArray<VulkanVertices>& pending, VulkanVertices* vertices) {
  if (vertices->flags & VulkanVertices::kPendingTransfers) return;
  vertices->flags |= VulkanVertices::kPendingTransfers;
  pending.Add(vertices);
}

// A staging record of the list that is free or pending for the target (and offset), holding
// size bytes with less than twice that room; moved to the end of the list. Null when none fits.
VulkanBufferUpload* ReusableUpload(cArray<VulkanBufferUpload>& list, const VulkanBuffer* target, uint32_t offset,
                                   uint32_t size) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    VulkanBufferUpload* upload = list.GetItem(i);
    const bool free = upload->state == VulkanBufferUpload::kFree || upload->state == VulkanBufferUpload::kIdle;
    const bool same = upload->state == VulkanBufferUpload::kPending && upload->target == target && upload->offset == offset;
    // The upper bound keeps small writes from tying up large records: 100 bytes fit a capacity of
    // 100 to 199, while 200 is refused.
    if ((free || same) && size <= upload->capacity && upload->capacity < 2 * size) {
      // List order is write order. UpdateRange replays pending pieces from front to back, so a
      // reused record has to move behind the older ones it may overlap.
      list.RemoveAt(i);
      list.Add(upload);
      return upload;
    }
  }
  return nullptr;
}

}  // namespace

// A handle that already holds an object of the same vertex size is kept with its contents. With
// another size the old object is marked deleted and the handle receives a new one, so the handle
// must be null or valid on entry.
int VulkanRenderer::CreateVertices(uint32_t vertexSize, RendererVertices** handle) {
  if (!handle) return kRendererNullArgument;
  if (auto* existing = static_cast<VulkanVertices*>(*handle)) {
    if (existing->vertexSize == vertexSize) return 0;
    DeleteVertices(existing);
  }
  auto* vertices = new VulkanVertices;
  vertices->vertexSize = vertexSize;
  // The new object becomes the head of the doubly linked list, and its own previous stays null.
  vertices->next = vertexObjects;
  if (vertexObjects) vertexObjects->previous = vertices;
  vertexObjects = vertices;
  *handle = vertices;
  return 0;
}

// Only marks the object: its buffers and list links stay in place here, while later Set and Update
// calls return kRendererUnusable. A null handle is accepted.
int VulkanRenderer::DeleteVertices(RendererVertices* handle) {
  if (auto* vertices = static_cast<VulkanVertices*>(handle)) vertices->flags |= VulkanVertices::kDeleted;
  return 0;
}

// Makes a buffer with room for bytes the current one, by reusing an idle buffer or creating one of
// exactly that size. On failure the current index is unchanged. avoid is a buffer that must not be
// picked, such as the one whose contents are about to be copied; it may be null.
int VulkanRenderer::ChooseBuffer(VulkanVertices* vertices, bool index, uint32_t bytes, VulkanBuffer* avoid) {
  cArray<VulkanBuffer>& buffers = index ? vertices->indexBuffers : vertices->vertexBuffers;
  uint32_t& current = index ? vertices->currentIndexBuffer : vertices->currentVertexBuffer;
  const uint32_t count = buffers.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    // The search starts at the current buffer and wraps: with three buffers and current 2 it tries
    // 2, 0, 1. The first that fits wins, not the smallest.
    const uint32_t at = (current + i) % count;
    VulkanBuffer* buffer = buffers.GetItem(at);
    if (buffer != avoid && !Busy(buffer) && buffer->capacity >= bytes) {
      current = at;
      return 0;
    }
  }
  auto* buffer = new VulkanBuffer;
  buffer->capacity = bytes;
  buffer->flags = index ? VulkanBuffer::kIndex : VulkanBuffer::kVertex;
  // A buffer is also the source of the copy that starts its successor when a draw of this frame
  // still reads it.
  const VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, bytes,
                                VkBufferUsageFlags(index ? VK_BUFFER_USAGE_INDEX_BUFFER_BIT : VK_BUFFER_USAGE_VERTEX_BUFFER_BIT) |
                                    VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                                VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
  VmaAllocationCreateInfo memory;
  memory.usage = VMA_MEMORY_USAGE_GPU_ONLY;
  memory.requiredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
  VmaAllocationInfo placed{};
  VkResult result = vmaCreateBuffer(allocator, &info, &memory, &buffer->buffer, &buffer->allocation, &placed);
  if (result != VK_SUCCESS) {
    delete buffer;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateBuffer error: %d", result);
    return kVulkanCreateBuffer;
  }
  constexpr VkMemoryPropertyFlags kDirect = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  // Device-local memory can also be visible to the CPU, as is common on integrated GPUs. Both bits
  // are required: the writes are plain memcpy calls with no flush, which only coherent memory
  // allows.
  if ((memoryProperties.memoryTypes[placed.memoryType].propertyFlags & kDirect) == kDirect) {
    void* mapped = nullptr;
    result = vmaMapMemory(allocator, buffer->allocation, &mapped);
    if (result != VK_SUCCESS) {
      vmaDestroyBuffer(allocator, buffer->buffer, buffer->allocation);
      delete buffer;
      ReportMessage("Error", __FILE__, __LINE__, "vkMapMemory error: %d", result);
      return kVulkanMapMemory;
    }
    // The mapping is kept with the buffer, and kHostVisible tells the write functions that mapped
    // can be used.
    buffer->mapped = static_cast<uint8_t*>(mapped);
    buffer->flags |= VulkanBuffer::kHostVisible;
  }
  buffers.Add(buffer);
  current = buffers.GetCount() - 1;
  return 0;
}

// Replaces the whole contents, so nothing has to be carried over from the former buffer. The
// current buffer is kept when it is idle and large enough.
int VulkanRenderer::FillBuffer(VulkanVertices* vertices, bool index, const void* data, uint32_t bytes) {
  // Empty data returns before a buffer is chosen, so an object that was only ever given zero
  // elements has no buffer.
  if (bytes == 0) return 0;
  cArray<VulkanBuffer>& buffers = index ? vertices->indexBuffers : vertices->vertexBuffers;
  VulkanBuffer* current = buffers.GetItem(index ? vertices->currentIndexBuffer : vertices->currentVertexBuffer);
  if (!current || Busy(current) || current->capacity < bytes) {
    if (const int result = ChooseBuffer(vertices, index, bytes, nullptr)) return result;
    current = buffers.GetItem(index ? vertices->currentIndexBuffer : vertices->currentVertexBuffer);
  }
  const int result = WriteWhole(vertices, current, data, bytes);
  RaiseValidationError();
  return result;
}

namespace {

// Copies the data into the record's staging buffer, creating it on first use. capacity has to be
// set beforehand and be at least bytes.
int Stage(VmaAllocator allocator, VulkanBufferUpload* upload, const void* data, uint32_t bytes) {
  if (!upload->buffer) {
    // Sized by the record's capacity rather than by this write, because a later write of another
    // size may reuse it.
    const VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, upload->capacity,
                                  VK_BUFFER_USAGE_TRANSFER_SRC_BIT, VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
    VmaAllocationCreateInfo memory;
    memory.usage = VMA_MEMORY_USAGE_CPU_ONLY;
    memory.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    VkResult result = vmaCreateBuffer(allocator, &info, &memory, &upload->buffer, &upload->allocation, nullptr);
    if (result != VK_SUCCESS) {
      // Callers mark the record pending before staging, so a failure has to take that back or a
      // record without data would count as pending.
      upload->state = VulkanBufferUpload::kFree;
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateBuffer error: %d", result);
      return kVulkanCreateBuffer;
    }
    void* mapped = nullptr;
    result = vmaMapMemory(allocator, upload->allocation, &mapped);
    if (result != VK_SUCCESS) {
      upload->state = VulkanBufferUpload::kFree;
      ReportMessage("Error", __FILE__, __LINE__, "vkMapMemory error: %d", result);
      return kVulkanMapMemory;
    }
    upload->mapped = static_cast<uint8_t*>(mapped);
  }
  std::memcpy(upload->mapped, data, bytes);
  return 0;
}

}  // namespace

// Writes from offset 0. The target must not be busy, since a mapped one is overwritten at once;
// FillBuffer and UpdateRange both see to that first.
int VulkanRenderer::WriteWhole(VulkanVertices* vertices, VulkanBuffer* target, const void* data, uint32_t bytes) {
  if (target->flags & VulkanBuffer::kHostVisible) {
    std::memcpy(target->mapped, data, bytes);
    return 0;
  }
  VulkanBufferUpload* upload = ReusableUpload(vertices->wholeUploads, target, 0, bytes);
  if (!upload) {
    upload = new VulkanBufferUpload;
    upload->capacity = bytes;
    vertices->wholeUploads.Add(upload);
  }
  // Pending writes to the same target are superseded.
  for (cArray<VulkanBufferUpload>* list : {&vertices->wholeUploads, &vertices->partialUploads})
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
      VulkanBufferUpload* other = list->GetItem(i);
      // The record in use is skipped because it may itself be a pending one for this target, taken
      // over for the new data.
      if (other != upload && other->target == target && other->state == VulkanBufferUpload::kPending)
        other->state = VulkanBufferUpload::kFree;
    }
  upload->target = target;
  upload->offset = 0;
  upload->size = bytes;
  upload->state = VulkanBufferUpload::kPending;
  if (const int result = Stage(allocator, upload, data, bytes)) return result;
  ListPending(pendingBufferTransfers, vertices);
  return 0;
}

// offset and bytes are in bytes and have to lie within the target. A mapped target is changed
// immediately, so UpdateRange moves away from one that is in use before it calls this.
int VulkanRenderer::WriteRange(VulkanVertices* vertices, VulkanBuffer* target, const void* data, uint32_t offset,
                               uint32_t bytes) {
  if (target->flags & VulkanBuffer::kHostVisible) {
    std::memcpy(target->mapped + offset, data, bytes);
    return 0;
  }
  VulkanBufferUpload* upload = ReusableUpload(vertices->partialUploads, target, offset, bytes);
  if (!upload) {
    upload = new VulkanBufferUpload;
    upload->capacity = bytes;
    vertices->partialUploads.Add(upload);
  }
  for (uint32_t i = 0; i < vertices->partialUploads.GetCount(); ++i) {
    VulkanBufferUpload* other = vertices->partialUploads.GetItem(i);
    // Only pieces wholly inside the new range are dropped. For offset 100 and 100 bytes, a pending
    // piece at 120 of 40 bytes ends at 160 and is freed; one at 180 of 40 bytes ends at 220, past
    // 200, and stays pending ahead of the new piece in the list.
    if (other != upload && other->target == target && other->state == VulkanBufferUpload::kPending &&
        other->offset >= offset && other->offset + other->size <= offset + bytes)
      other->state = VulkanBufferUpload::kFree;
  }
  upload->target = target;
  upload->offset = offset;
  upload->size = bytes;
  upload->state = VulkanBufferUpload::kPending;
  if (const int result = Stage(allocator, upload, data, bytes)) return result;
  ListPending(pendingBufferTransfers, vertices);
  return 0;
}

// data must hold count vertices of the object's vertexSize. The count noted here is also the limit
// that later updates are checked against.
int VulkanRenderer::SetVertices(RendererVertices* handle, const void* data, uint32_t count) {
  auto* vertices = static_cast<VulkanVertices*>(handle);
  if (!vertices || !data) return kRendererNullArgument;
  if (vertices->flags & VulkanVertices::kDeleted) return kRendererUnusable;
  vertices->vertexCount = count;
  return FillBuffer(vertices, false, data, count * vertices->vertexSize);
}

// A vertex buffer may still be read by a frame in flight: vertices come through SetVertices.
void* VulkanRenderer::MapVertices(RendererVertices*, uint32_t) { return nullptr; }
// MapVertices hands out no pointer, so there is no mapping to end.
int VulkanRenderer::UnmapVertices(RendererVertices*, uint32_t) { return kRendererUnusable; }

int VulkanRenderer::SetIndices(RendererVertices* handle, const uint16_t* indices, uint32_t count) {
  auto* vertices = static_cast<VulkanVertices*>(handle);
  if (!vertices || !indices) return kRendererNullArgument;
  if (vertices->flags & VulkanVertices::kDeleted) return kRendererUnusable;
  vertices->indexCount = count;
  // UpdateRange reads this flag to find the element size, so it has to follow the width of the
  // latest refill: 36 indices take 72 bytes here and 144 in SetIndicesInt.
  vertices->flags &= ~VulkanVertices::kIndices32;
  return FillBuffer(vertices, true, indices, count * 2);
}

int VulkanRenderer::SetIndicesInt(RendererVertices* handle, const uint32_t* indices, uint32_t count) {
  auto* vertices = static_cast<VulkanVertices*>(handle);
  if (!vertices || !indices) return kRendererNullArgument;
  if (vertices->flags & VulkanVertices::kDeleted) return kRendererUnusable;
  vertices->indexCount = count;
  vertices->flags |= VulkanVertices::kIndices32;
  return FillBuffer(vertices, true, indices, count * 4);
}

// first and count are in vertices, not bytes; data starts with the vertex that goes to first.
int VulkanRenderer::UpdateVertices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count) {
  return UpdateRange(static_cast<VulkanVertices*>(handle), false, data, first, count);
}

// data must have the index width of the last refill, 2 bytes after SetIndices and 4 after
// SetIndicesInt.
int VulkanRenderer::UpdateIndices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count) {
  return UpdateRange(static_cast<VulkanVertices*>(handle), true, data, first, count);
}

// Overwrites count elements from first on and keeps the rest. If the current buffer cannot be
// changed in place, another becomes current, receives the old contents and then the new range.
int VulkanRenderer::UpdateRange(VulkanVertices* vertices, bool index, const void* data, uint32_t first,
                                uint32_t count) {
  if (!vertices || !data) return kRendererNullArgument;
  if (vertices->flags & VulkanVertices::kDeleted) return kRendererUnusable;
  const uint32_t total = index ? vertices->indexCount : vertices->vertexCount;
  // Added in 64 bits, since in 32 bits a first of 4294967295 with a count of 2 would wrap to 1 and
  // pass. A range that ends exactly at the total is allowed.
  if (uint64_t(first) + count > total) {
    if (index)
      ReportMessage("Error", __FILE__, __LINE__,
                    "Index data update for offset %d with %d indices exceeds total number of indices %d", int(first),
                    int(count), int(total));
    else
      ReportMessage("Error", __FILE__, __LINE__,
                    "Vertex data update for offset %d with %d vertices exceeds total number of vertices %d", int(first),
                    int(count), int(total));
    return index ? kRendererIndicesBeyondEnd : kRendererVerticesBeyondEnd;
  }
  cArray<VulkanBuffer>& buffers = index ? vertices->indexBuffers : vertices->vertexBuffers;
  // A reference, because ChooseBuffer changes the index: GetItem(current) then gives the new
  // buffer while old still points to the former one.
  uint32_t& current = index ? vertices->currentIndexBuffer : vertices->currentVertexBuffer;
  VulkanBuffer* old = buffers.GetItem(current);
  if (!old) return kRendererUnusable;
  const uint32_t element = index ? (vertices->flags & VulkanVertices::kIndices32 ? 4 : 2) : vertices->vertexSize;
  const uint32_t all = total * element;
  // A full update needs none of the old contents, so a busy buffer is simply exchanged without a
  // copy.
  if (first == 0 && count == total) {
    if (Busy(old))
      if (const int result = ChooseBuffer(vertices, index, all, old)) return result;
    return WriteWhole(vertices, buffers.GetItem(current), data, all);
  }
  const bool host = old->flags & VulkanBuffer::kHostVisible;
  // A draw of this frame has to keep the data it was given, whatever the memory. A buffer only in
  // flight from an earlier frame needs replacing just when it is mapped, because memcpy would
  // change it at once.
  if ((old->flags & VulkanBuffer::kUsedThisFrame) || ((old->flags & VulkanBuffer::kInFlight) && host)) {
    if (const int result = ChooseBuffer(vertices, index, all, old)) return result;
    VulkanBuffer* fresh = buffers.GetItem(current);
    // The CPU copy needs both buffers mapped. For 24 vertices of 32 bytes it moves 768 bytes, and
    // updating 2 vertices from vertex 4 then writes 64 bytes at offset 128.
    if (host && (fresh->flags & VulkanBuffer::kHostVisible)) {
      std::memcpy(fresh->mapped, old->mapped, all);
    } else {
      // The new buffer starts as a device copy of the old one, then the old one's pending pieces.
      vertices->bufferCopies.Add(new VulkanBufferCopy{fresh, old, VulkanBufferCopy::kPending, all});
      ListPending(pendingBufferTransfers, vertices);
      // The pieces are collected first because WriteRange adds to and reorders partialUploads,
      // which would upset a loop walking that list.
      std::vector<VulkanBufferUpload*> pending;
      for (uint32_t i = 0; i < vertices->partialUploads.GetCount(); ++i) {
        VulkanBufferUpload* upload = vertices->partialUploads.GetItem(i);
        if (upload->target == old && upload->state == VulkanBufferUpload::kPending) pending.push_back(upload);
      }
      // Replayed in list order, so where pieces overlap the newer one is written later. Offsets
      // stay the same, as both buffers share one layout.
      for (VulkanBufferUpload* upload : pending)
        if (const int result = WriteRange(vertices, fresh, upload->mapped, upload->offset, upload->size)) return result;
    }
  } else if (old->flags & VulkanBuffer::kInFlight) {
    // The buffer stays current and is written through staging although an earlier frame still uses
    // it; the flag makes that known outside this function.
    bufferChangedInFlight = 1;
  }
  // The caller's range goes last, over the carried contents. current is either the untouched old
  // buffer or its replacement.
  const int result = WriteRange(vertices, buffers.GetItem(current), data, first * element, count * element);
  RaiseValidationError();
  return result;
}

}  // namespace zyr
