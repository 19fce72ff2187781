// Vertex objects on the device: recording their transfers, drawing them, and the sweep that
// ages their buffers and staging records.
#include "vertexlayout.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// After a copy into the buffer: later copies, vertex fetches and index reads see it.
void AfterCopy(VkCommandBuffer commands, const VulkanBuffer* buffer, uint32_t sourceFamily, uint32_t destinationFamily,
               VkPipelineStageFlags sourceStage, VkPipelineStageFlags destinationStage) {
  // The zeroed offset together with VK_WHOLE_SIZE makes the barrier cover the entire buffer,
  // whichever range the copy wrote.
  VkBufferMemoryBarrier barrier{};
  barrier.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
  barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT |
                          (buffer->flags & VulkanBuffer::kIndex ? VK_ACCESS_INDEX_READ_BIT
                                                                : VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT);
  // Two different families turn the barrier into half of a queue ownership transfer;
  // VK_QUEUE_FAMILY_IGNORED on both sides leaves a plain memory barrier.
  barrier.srcQueueFamilyIndex = sourceFamily;
  barrier.dstQueueFamilyIndex = destinationFamily;
  barrier.buffer = buffer->buffer;
  barrier.size = VK_WHOLE_SIZE;
  vkCmdPipelineBarrier(commands, sourceStage, destinationStage, 0, 0, nullptr, 1, &barrier, 0, nullptr);
}

// Index fetches happen in the vertex input stage too, so this stage serves both kinds of buffer.
// The transfer stage is there for a later copy that reads or overwrites the same buffer.
constexpr VkPipelineStageFlags kReaders = VK_PIPELINE_STAGE_VERTEX_INPUT_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;

}  // namespace

// Records whole uploads first, then buffer-to-buffer copies, then partial uploads. A copy can thus
// read a source filled in the same frame, and a partial upload lands on top of copied contents
// instead of being overwritten by them. Only pending records are taken, and their state is left
// alone: SweepVertices advances it once it knows whether the frame was submitted.
void VulkanRenderer::RecordBufferTransfers(VulkanVertices* vertices) {
  const uint32_t s = frameSlot;
  const bool separate = transferFamily != graphicsFamily;
  for (uint32_t i = 0; i < vertices->wholeUploads.GetCount(); ++i) {
    VulkanBufferUpload* upload = vertices->wholeUploads.GetItem(i);
    if (upload->state != VulkanBufferUpload::kPending) continue;
    // Staging data starts at byte 0 and goes to the upload's offset in the target: offset 256 with
    // size 64 copies staging bytes 0 to 63 into target bytes 256 to 319.
    const VkBufferCopy region{0, upload->offset, upload->size};
    vkCmdCopyBuffer(bufferTransferCommands[s], upload->buffer, upload->target->buffer, 1, &region);
    if (separate) {
      // With separate families the buffer has to change owner. This barrier is the release on the
      // transfer side and the next one the matching acquire on the graphics side; both must name
      // the same two families, and the acquire has to execute after the release.
      AfterCopy(bufferTransferCommands[s], upload->target, uint32_t(transferFamily), uint32_t(graphicsFamily),
                VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
      AfterCopy(bufferCommands[s], upload->target, uint32_t(transferFamily), uint32_t(graphicsFamily),
                VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, kReaders);
    } else {
      // The copy and its barrier go to different command buffer handles, so the barrier covers the
      // copy only if bufferTransferCommands comes no later than bufferCommands in submission
      // order.
      AfterCopy(bufferCommands[s], upload->target, VK_QUEUE_FAMILY_IGNORED, VK_QUEUE_FAMILY_IGNORED,
                VK_PIPELINE_STAGE_TRANSFER_BIT, kReaders);
    }
  }
  for (uint32_t i = 0; i < vertices->bufferCopies.GetCount(); ++i) {
    VulkanBufferCopy* copy = vertices->bufferCopies.GetItem(i);
    if (copy->state != VulkanBufferCopy::kPending) continue;
    const VkBufferCopy region{0, 0, copy->size};
    vkCmdCopyBuffer(bufferCommands[s], copy->source->buffer, copy->destination->buffer, 1, &region);
    AfterCopy(bufferCommands[s], copy->destination, VK_QUEUE_FAMILY_IGNORED, VK_QUEUE_FAMILY_IGNORED,
              VK_PIPELINE_STAGE_TRANSFER_BIT, kReaders);
    // This copy executes in the transfer stage of the graphics-side commands. A semaphore wait
    // that held back vertex input alone would let it start too early, so the flag notes that the
    // transfer stage has to wait as well.
    if (separate) bufferWaitIncludesTransfer = 1;
  }
  for (uint32_t i = 0; i < vertices->partialUploads.GetCount(); ++i) {
    VulkanBufferUpload* upload = vertices->partialUploads.GetItem(i);
    if (upload->state != VulkanBufferUpload::kPending) continue;
    const VkBufferCopy region{0, upload->offset, upload->size};
    vkCmdCopyBuffer(bufferCommands[s], upload->buffer, upload->target->buffer, 1, &region);
    AfterCopy(bufferCommands[s], upload->target, VK_QUEUE_FAMILY_IGNORED, VK_QUEUE_FAMILY_IGNORED,
              VK_PIPELINE_STAGE_TRANSFER_BIT, kReaders);
    if (separate) bufferWaitIncludesTransfer = 1;
  }
}

// A negative count draws the whole object. Returning 0 does not prove that something was drawn:
// with no open pass or no sized surface the call is skipped quietly.
int VulkanRenderer::DrawVertices(void*, RendererVertices* handle, int32_t count) {
  auto* vertices = static_cast<VulkanVertices*>(handle);
  if (!vertices) return kRendererNullArgument;
  VulkanBuffer* vertexBuffer = vertices->vertexBuffers.GetItem(vertices->currentVertexBuffer);
  if (!vertexBuffer || (vertices->flags & VulkanVertices::kDeleted)) return kRendererUnusable;
  // Comes before frameFlags and frameSlot are read, because the tests and the choice of command
  // buffer below need the state it leaves behind.
  BeginDrawing();
  // Without a sized surface no pipeline is bound, not even for a frame buffer's pass.
  if (!(frameFlags & kSizedSurface) || !(frameFlags & kPassOpen)) return 0;
  VkCommandBuffer commands = drawCommands[frameSlot];
  VulkanBuffer* indexBuffer =
      vertices->indexCount ? vertices->indexBuffers.GetItem(vertices->currentIndexBuffer) : nullptr;
  // Marked only once the draw is certain to be recorded. The mark makes AgeBuffers keep the buffer
  // for the frames that may still read it.
  vertexBuffer->flags |= VulkanBuffer::kUsedThisFrame;
  const VkDeviceSize offset = 0;
  vkCmdBindVertexBuffers(commands, 0, 1, &vertexBuffer->buffer, &offset);
  uint32_t drawn;
  if (indexBuffer) {
    indexBuffer->flags |= VulkanBuffer::kUsedThisFrame;
    vkCmdBindIndexBuffer(commands, indexBuffer->buffer, 0,
                         vertices->flags & VulkanVertices::kIndices32 ? VK_INDEX_TYPE_UINT32 : VK_INDEX_TYPE_UINT16);
    drawn = count < 0 ? vertices->indexCount : uint32_t(count);
    vkCmdDrawIndexed(commands, drawn, 1, 0, 0, 0);
    // An indexed draw adds the object's full vertex count whatever the number of indices drawn;
    // the other branch adds just the vertices drawn.
    verticesDrawn += vertices->vertexCount;
  } else {
    drawn = count < 0 ? vertices->vertexCount : uint32_t(count);
    vkCmdDraw(commands, drawn, 1, 0, 0);
    verticesDrawn += drawn;
  }
  polygonsDrawn += CountPolygons(currentPrimitive, drawn);
  return 0;
}

namespace {

// Frees the record as well, so the caller must drop its pointer. The mapping has to end before the
// allocation is destroyed.
void DestroyBuffer(VmaAllocator allocator, VulkanBuffer* buffer) {
  if (buffer->mapped) vmaUnmapMemory(allocator, buffer->allocation);
  vmaDestroyBuffer(allocator, buffer->buffer, buffer->allocation);
  delete buffer;
}

// A staging buffer stays mapped for as long as it exists, hence the unmapping without a test. A
// record that has no buffer is simply deleted.
void DestroyUpload(VmaAllocator allocator, VulkanBufferUpload* upload) {
  if (upload->buffer) {
    vmaUnmapMemory(allocator, upload->allocation);
    vmaDestroyBuffer(allocator, upload->buffer, upload->allocation);
  }
  delete upload;
}

// Used becomes in flight, in flight free, free idle; a spare idle buffer goes, unless the frame was
// dropped (a pending transfer may still name it). True while one is in flight.
bool AgeBuffers(VmaAllocator allocator, cArray<VulkanBuffer>& buffers, uint32_t& current, bool submitted) {
  constexpr uint32_t kAges = VulkanBuffer::kUsedThisFrame | VulkanBuffer::kInFlight | VulkanBuffer::kFree |
                             VulkanBuffer::kIdle;
  bool inFlight = false;
  for (uint32_t i = 0; i < buffers.GetCount();) {
    VulkanBuffer* buffer = buffers.GetItem(i);
    // The age is saved and then cleared, so a buffer moves one step per sweep. Use is tested
    // first: a buffer still in flight and drawn again starts over. One drawn in a single frame
    // becomes in flight, free and idle in three sweeps, and a spare one can go in the fourth.
    const uint32_t age = buffer->flags & kAges;
    buffer->flags &= ~kAges;
    if (age & VulkanBuffer::kUsedThisFrame) {
      buffer->flags |= VulkanBuffer::kInFlight;
      inFlight = true;
    } else if (age & VulkanBuffer::kInFlight) {
      buffer->flags |= VulkanBuffer::kFree;
    } else if (age & VulkanBuffer::kFree) {
      buffer->flags |= VulkanBuffer::kIdle;
    } else if (age & VulkanBuffer::kIdle) {
      // The current buffer stays however long it is idle, since drawing looks it up by index.
      if (submitted && i != current && buffers.GetCount() > 1) {
        DestroyBuffer(allocator, buffer);
        buffers.RemoveAt(i);
        // Removal shifts later entries down by one: with current 2 and entry 0 removed, the same
        // buffer is now at index 1.
        if (current > i) --current;
        continue;
      }
      // The mask above took the idle flag away; without putting it back the buffer would have no
      // age and never be released by a later sweep.
      buffer->flags |= VulkanBuffer::kIdle;
    }
    ++i;
  }
  return inFlight;
}

// Pending becomes submitted (when the frame was), submitted free, free idle; idle records go.
bool AgeUploads(VmaAllocator allocator, cArray<VulkanBufferUpload>& uploads, bool submitted) {
  bool inFlight = false;
  for (uint32_t i = 0; i < uploads.GetCount();) {
    VulkanBufferUpload* upload = uploads.GetItem(i);
    switch (upload->state) {
      case VulkanBufferUpload::kPending:
        // After a dropped frame the record stays pending, so RecordBufferTransfers records it
        // again for the next one. It counts as in flight either way, which keeps its vertex object
        // alive.
        if (submitted) upload->state = VulkanBufferUpload::kSubmitted;
        inFlight = true;
        break;
      case VulkanBufferUpload::kSubmitted: upload->state = VulkanBufferUpload::kFree; break;
      case VulkanBufferUpload::kFree: upload->state = VulkanBufferUpload::kIdle; break;
      default:
        DestroyUpload(allocator, upload);
        uploads.RemoveAt(i);
        continue;
    }
    ++i;
  }
  return inFlight;
}

}  // namespace

// Runs once per frame and must see each object, as the ages are counted in sweeps. An object
// deleted by the caller goes in the first sweep that finds nothing in flight: drawn last in frame
// N, it survives that frame's sweep and is destroyed by the following one.
void VulkanRenderer::SweepVertices(bool submitted) {
  for (VulkanVertices* vertices = vertexObjects; vertices;) {
    // Read in advance because DestroyVertices may delete the current object.
    VulkanVertices* next = vertices->next;
    bool inFlight = AgeBuffers(allocator, vertices->vertexBuffers, vertices->currentVertexBuffer, submitted);
    // The call stands inside the condition, not behind an || with the earlier result, so that
    // ageing is never short-circuited.
    if (AgeBuffers(allocator, vertices->indexBuffers, vertices->currentIndexBuffer, submitted)) inFlight = true;
    if (AgeUploads(allocator, vertices->wholeUploads, submitted)) inFlight = true;
    if (AgeUploads(allocator, vertices->partialUploads, submitted)) inFlight = true;
    // A copy record goes from pending to submitted, then to done, and is deleted in the sweep
    // after that. It owns neither of the buffers it names.
    for (uint32_t i = 0; i < vertices->bufferCopies.GetCount();) {
      VulkanBufferCopy* copy = vertices->bufferCopies.GetItem(i);
      if (copy->state == VulkanBufferCopy::kDone) {
        delete copy;
        vertices->bufferCopies.RemoveAt(i);
        continue;
      }
      if (copy->state == VulkanBufferCopy::kPending) {
        if (submitted) copy->state = VulkanBufferCopy::kSubmitted;
        inFlight = true;
      } else {
        copy->state = VulkanBufferCopy::kDone;
      }
      ++i;
    }
    if (inFlight) vertices->flags |= VulkanVertices::kInFlight;
    else vertices->flags &= ~VulkanVertices::kInFlight;
    if ((vertices->flags & VulkanVertices::kDeleted) && !inFlight) DestroyVertices(vertices);
    vertices = next;
  }
}

// Frees at once without checking for use by the device; SweepVertices calls it only when nothing
// is in flight.
void VulkanRenderer::DestroyVertices(VulkanVertices* vertices) {
  for (cArray<VulkanBuffer>* buffers : {&vertices->vertexBuffers, &vertices->indexBuffers})
    for (uint32_t i = 0; i < buffers->GetCount(); ++i) DestroyBuffer(allocator, buffers->GetItem(i));
  for (cArray<VulkanBufferUpload>* uploads : {&vertices->wholeUploads, &vertices->partialUploads})
    for (uint32_t i = 0; i < uploads->GetCount(); ++i) DestroyUpload(allocator, uploads->GetItem(i));
  for (uint32_t i = 0; i < vertices->bufferCopies.GetCount(); ++i) delete vertices->bufferCopies.GetItem(i);
  if (vertices->previous) vertices->previous->next = vertices->next;
  else vertexObjects = vertices->next;
  if (vertices->next) vertices->next->previous = vertices->previous;
  // The list must not keep a pointer to the deleted object. Walking backwards lets entries be
  // removed without skipping any.
  for (uint32_t i = pendingBufferTransfers.GetCount(); i-- > 0;)
    if (pendingBufferTransfers.GetItem(i) == vertices) pendingBufferTransfers.RemoveAt(i);
  delete vertices;
}

}  // namespace zyr
