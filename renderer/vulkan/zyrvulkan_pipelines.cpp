// The pipeline cache: BindPipeline finds or makes the pipeline of a (shader, render state,
// vertex layout) triple on the current target, the per-frame sweep ages the records, and
// pipelines go when their shader is deleted, when the screen's passes are rebuilt or at clean-up.
#include <cstring>

#include "core/apperrors.h"
#include "vertexlayout.h"
#include "zyrshader.h"
#include "zyrvulkan.h"

namespace zyr {

namespace {

// Tells whether a handle kept by a caller still names a record, without reading through it, since
// the record may already be deleted. Keys can be shared by several records, hence the comparison
// of the pointer itself.
bool IsLive(const cIdRegistry<VulkanPipeline>& live, const RendererPipeline* handle) {
  return handle && live.GetItem(PipelineAddressKey(handle)) == handle;
}

}  // namespace

// Builds a key from the arguments and the current target, then looks for its record in three
// stages: the caller's handle, a binary search of the sorted pipelines array, and creation. With
// no sized surface it returns 0 and binds nothing.
int VulkanRenderer::BindPipeline(void*, ZYRShader* shader, const ZYRRenderState* state, const ZYRVertexLayout* layout,
                                 RendererPipeline** handle) {
  BeginDrawing();
  if (!(frameFlags & kSizedSurface)) return 0;
  if (!state || !layout) return kRendererNullArgument;

  PipelineTarget target{};
  if (viewportWidth && viewportHeight) {
    const uint16_t viewport[4] = {viewportX, viewportY, viewportWidth, viewportHeight};
    std::memcpy(target.viewport, viewport, sizeof(viewport));
  } else {
    // No viewport set yet: the whole target.
    target.viewport[2] = uint16_t(boundFrameBuffer ? boundFrameBuffer->width : surfaceWidth);
    target.viewport[3] = uint16_t(boundFrameBuffer ? boundFrameBuffer->height : surfaceHeight);
  }
  const uint16_t scissor[4] = {scissorX, scissorY, scissorWidth, scissorHeight};
  std::memcpy(target.scissor, scissor, sizeof(scissor));
  // Drawing to the screen uses the clear pass's index whichever screen pass is running. The two
  // differ only in how colour is loaded, so Vulkan treats them as compatible.
  target.renderPassIndex = boundFrameBuffer ? boundFrameBuffer->renderPassIndex : uint8_t(kScreenPassClear);
  target.reversedDepth = reversedDepth != 0;
  const VulkanPipelineKey key = MakePipelineKey(shader, shader ? shader->GetSerial() : 0, *state, *layout, target);
  currentPrimitive = layout->primitive;

  VulkanPipeline* record = nullptr;
  if (handle && *handle) {
    // The record behind an old handle may have been destroyed since; such a handle is dropped
    // before anything reads it.
    if (!IsLive(livePipelines, *handle)) *handle = nullptr;
    else if (ComparePipelineKeys(static_cast<VulkanPipeline*>(*handle)->key, key) == 0)
      record = static_cast<VulkanPipeline*>(*handle);
  }
  if (!record) {
    // Halves the range while keeping the place for the key between low and high. If nothing
    // matches, low ends as the index where a new record keeps the array sorted.
    uint32_t low = 0, high = pipelines.GetCount();
    while (low < high) {
      const uint32_t middle = (low + high) / 2;
      const int order = ComparePipelineKeys(pipelines.GetItem(middle)->key, key);
      if (order == 0) {
        record = pipelines.GetItem(middle);
        break;
      }
      if (order < 0) low = middle + 1;
      else high = middle;
    }
    if (!record) {
      VkPipeline made = VK_NULL_HANDLE;
      // Nothing has been allocated or registered yet, so a failure can simply return its code.
      if (const int code = CreatePipeline(key, &made)) return code;
      record = new VulkanPipeline;
      record->key = key;
      // The record gets its own copy of the offsets, which DestroyPipeline frees, so it does not
      // depend on memory behind the caller's key.
      uint16_t* offsets = new uint16_t[key.attributeCount ? key.attributeCount : 1];
      if (key.attributeCount) std::memcpy(offsets, key.offsets, key.attributeCount * sizeof(uint16_t));
      record->key.offsets = offsets;
      record->pipeline = made;
      pipelines.InsertAt(low, record);
      livePipelines.AddItem(record, PipelineAddressKey(record));
    }
    if (handle && *handle != record) {
      // Moving the handle takes its count from the old record to the new one; a handle that
      // already names this record is not counted twice.
      if (*handle) --static_cast<VulkanPipeline*>(*handle)->handleCount;
      ++record->handleCount;
      *handle = record;
    }
  }
  // Tells SweepPipelines and RetireShaderPipelines that this frame's commands refer to the
  // pipeline.
  record->useFlags |= VulkanPipeline::kUsedThisFrame;
  if (record->pipeline != boundPipeline) vkCmdBindPipeline(drawCommands[frameSlot], VK_PIPELINE_BIND_POINT_GRAPHICS, record->pipeline);
  boundPipeline = record->pipeline;
  return 0;
}

// Gives up one handle's count and nothing else; the record stays cached for later binds. A handle
// whose record is gone is ignored.
int VulkanRenderer::DeletePipeline(RendererPipeline* handle) {
  if (IsLive(livePipelines, handle)) --static_cast<VulkanPipeline*>(handle)->handleCount;
  return 0;
}

// Takes a record out of both the sorted array and the address registry, then frees it. No
// unfinished command buffer may still use the pipeline. Later records move down one index, so
// loops must not advance after calling this.
void VulkanRenderer::DestroyPipeline(uint32_t index) {
  VulkanPipeline* record = pipelines.GetItem(index);
  pipelines.RemoveAt(index);
  const uint32_t registryKey = PipelineAddressKey(record);
  VulkanPipeline* found = livePipelines.RemoveItem(registryKey);
  if (found && found != record) {
    // Records registered later under the same key are put back in their order.
    cArray<VulkanPipeline> later(2);
    for (; found && found != record; found = livePipelines.RemoveItem(registryKey)) later.Add(found);
    // They were taken off newest first, so adding them from the end of the list restores the
    // oldest first.
    for (uint32_t i = later.GetCount(); i-- > 0;) livePipelines.AddItem(later.GetItem(i), registryKey);
  }
  vkDestroyPipeline(device, record->pipeline, nullptr);
  delete[] record->key.offsets;
  delete record;
}

// Ages each record by one frame: used this frame becomes used last frame, and the older mark is
// lost. A retired record used in frame 10 keeps a mark after that frame's sweep and is destroyed
// at the next one if unused since. Records that are not retired stay however long they go unused.
void VulkanRenderer::SweepPipelines() {
  for (uint32_t i = 0; i < pipelines.GetCount();) {
    VulkanPipeline* record = pipelines.GetItem(i);
    const uint8_t used = record->useFlags & VulkanPipeline::kUsedThisFrame;
    record->useFlags = uint8_t((record->useFlags & VulkanPipeline::kRetired) | (used ? VulkanPipeline::kUsedLastFrame : 0));
    if (record->useFlags == VulkanPipeline::kRetired) DestroyPipeline(i);
    else ++i;
  }
}

// Pipelines of the given shader go at once if neither recent frame used them. The others are only
// marked, because submitted commands may still refer to them, and SweepPipelines destroys them
// later.
void VulkanRenderer::RetireShaderPipelines(uint64_t shaderSerial) {
  for (uint32_t i = 0; i < pipelines.GetCount();) {
    VulkanPipeline* record = pipelines.GetItem(i);
    if (record->key.shaderSerial != shaderSerial) {
      ++i;
      continue;
    }
    if (record->useFlags & (VulkanPipeline::kUsedThisFrame | VulkanPipeline::kUsedLastFrame)) {
      record->useFlags |= VulkanPipeline::kRetired;
      ++i;
    } else {
      DestroyPipeline(i);
    }
  }
}

// Ends the pipelines made for the screen, all of which BindPipeline files under this index. It
// runs before the screen's passes are destroyed, with the device idle.
void VulkanRenderer::DestroyScreenPipelines() {
  for (uint32_t i = 0; i < pipelines.GetCount();) {
    if (pipelines.GetItem(i)->key.renderPassIndex == kScreenPassClear) DestroyPipeline(i);
    else ++i;
  }
}

// Removes from the end, so no remaining record has to move.
void VulkanRenderer::DestroyAllPipelines() {
  while (pipelines.GetCount()) DestroyPipeline(pipelines.GetCount() - 1);
}

}  // namespace zyr
