// Constant binding: each draw takes a descriptor set of its own for every set of its shader,
// points the samplers at the draw's images, copies only the values that changed into the set's
// uniform buffer and binds the sets. The per-frame sweep returns sets idle for a whole frame.
#include <cstring>

#include "core/apperrors.h"
#include "core/csparsearray.h"
#include "rendererinputs.h"
#include "zyr.h"
#include "core/zyrmatrix.h"
#include "zyrshader.h"
#include "zyrvulkan.h"

namespace zyr {

namespace {

using Value = ZYRShaderConstantValue;

// Pairs the changeable state in one descriptor set with the shader's shared description of that
// member. Both pointers are set or both are null, and an empty Member means there is nowhere to
// write the value.
struct Member {
  VulkanMemberState* state = nullptr;
  const VulkanUniformMember* member = nullptr;
  explicit operator bool() const { return state != nullptr; }
};

// The member state of a packed location in the sets taken for this bind.
Member MemberAt(const VulkanShaderData* data, const VulkanBinding* binding, int32_t location) {
  if (location < 0) return {};
  // Bits 12 to 15 hold the set index and the low 12 bits the member index: 0x2005 is member 5 of
  // set 2. A negative location means that the shader has no such member.
  const uint32_t setIndex = uint32_t(location) >> 12 & 0xF, memberIndex = uint32_t(location) & 0xFFF;
  if (setIndex >= data->setCount || memberIndex >= data->sets[setIndex].memberCount) return {};
  VulkanDescriptorSetData* setData = binding->sets[setIndex].current;
  if (!setData) return {};
  return {&setData->memberStates[memberIndex], &data->sets[setIndex].members[memberIndex]};
}

Member BuiltinMember(const VulkanShaderData* data, const VulkanBinding* binding, uint32_t index) {
  // For the sampler entries the low 12 bits of a location are a sampler index, which must not be
  // taken for a member index.
  return index < kUniformSampler0 ? MemberAt(data, binding, data->builtinLocations[index]) : Member{};
}

// Takes ownership of nothing: a caller that passes a value of its own making sets kOwnsValue
// afterwards. The same pointer returns early, and changes inside that value are found later
// through its change counter. A different pointer forces an upload, because counters of two values
// cannot be compared.
void Assign(VulkanMemberState& state, Value* value) {
  if (state.value == value) return;
  if (state.flags & VulkanMemberState::kOwnsValue) delete state.value;
  state.value = value;
  state.flags = uint8_t((state.flags & ~VulkanMemberState::kOwnsValue) | VulkanMemberState::kMustUpload);
}

// The first value for a member in a bind wins.
void Choose(Member member, Value* value) {
  if (!member || !value || (member.state->flags & VulkanMemberState::kSetThisBind)) return;
  member.state->flags |= VulkanMemberState::kSetThisBind;
  Assign(*member.state, value);
}

Member MemberOf(const ZYRShader* shader, const VulkanShaderData* data, const VulkanBinding* binding,
                const Value* value) {
  switch (value->GetKeyKind()) {
    case Value::kKeyIndex: return BuiltinMember(data, binding, value->GetKeyIndex());
    case Value::kKeyUniform: return MemberAt(data, binding, int32_t(value->GetKeyIndex()));
    // The map stores locations plus one, so an entry of 0 becomes -1 and yields an empty Member.
    default: return MemberAt(data, binding, int32_t(shader->m_uniformMap.GetItem(value->GetKeyName())) - 1);
  }
}

// Returns the first "zyr_World" value of the list when world is still null.
Value* ChooseFromList(const ZYRShader* shader, const VulkanShaderData* data, const VulkanBinding* binding,
                      const cArray<Value>* list, Value* world) {
  if (!list) return world;
  for (uint32_t i = 0; i < list->GetCount(); ++i) {
    Value* value = list->GetItem(i);
    if (!value) continue;
    // Remembered even when the shader has no world member itself, since the matrix products need
    // it.
    if (!world && value->GetKeyKind() == Value::kKeyIndex && value->GetKeyIndex() == kUniformWorld) world = value;
    Choose(MemberOf(shader, data, binding, value), value);
  }
  return world;
}

// world x right into a value the member state owns, for a member the draw has not set.
void SetWorldProduct(Member member, const Value* world, const Value* right) {
  if (!member || (member.state->flags & VulkanMemberState::kSetThisBind) || !world || !right) return;
  // Both sources are read as 16 floats below, so a shorter value must be turned away.
  if (world->GetStorageFloats() < 16 || right->GetStorageFloats() < 16) return;
  VulkanMemberState& state = *member.state;
  // A value owned from an earlier bind is reused. Assign clears the ownership flag, which is why
  // it is set only after that call; otherwise the new value would leak.
  if (!(state.flags & VulkanMemberState::kOwnsValue)) {
    Assign(state, new Value);
    state.flags |= VulkanMemberState::kOwnsValue;
  }
  ZYRMatrix4 product, other;
  std::memcpy(product.mat, world->GetValues(), sizeof(product.mat));
  std::memcpy(other.mat, right->GetValues(), sizeof(other.mat));
  product.Mult(other);
  state.value->SetMatrix4(product.mat);
  state.flags |= VulkanMemberState::kSetThisBind;
}

}  // namespace

// Gathers everything for one draw in a fixed order: sets, images, listed constants, camera values,
// then defaults, upload and binding. The order matters because Choose keeps the first value. With
// a slot the binding is kept there for later draws; without one it serves this call only and is
// marked for deletion on every way out.
int VulkanRenderer::BindShaderConstants(void*, ZYRShader* shader, cArray<Value>* constants,
                                        cArray<Value>* objectConstants, cSparseArray<cImage>* images,
                                        RendererBinding** bindingSlot) {
  VulkanShaderData* data = shader ? static_cast<VulkanShaderData*>(shader->m_pRendererData) : nullptr;
  if (!data) return kRendererUnusable;
  if (data->flags & VulkanShaderData::kNothingToBind) return 0;

  auto* binding = bindingSlot ? static_cast<VulkanBinding*>(*bindingSlot) : nullptr;
  // The serial is compared as well as the pointer, since a new shader's data may sit at an address
  // used before. The old binding is only marked, so sets that frames still read stay intact.
  if (binding && (binding->shaderSerial != shader->GetSerial() || binding->shaderData != data)) {
    DeleteShaderConstants(binding);
    binding = nullptr;
  }
  if (!binding) {
    binding = new VulkanBinding;
    binding->shaderData = data;
    binding->shaderSerial = shader->GetSerial();
    binding->setCount = data->setCount;
    binding->sets = new VulkanBindingSet[data->setCount ? data->setCount : 1];
    binding->next = bindings;
    if (bindings) bindings->previous = binding;
    bindings = binding;
    if (bindingSlot) *bindingSlot = binding;
  }

  const bool resend = shader->m_iFlags & ZYRShader::kResendConstants;
  for (uint32_t s = 0; s < data->setCount; ++s) {
    VulkanShaderSet& set = data->sets[s];
    VulkanBindingSet& bindingSet = binding->sets[s];
    bindingSet.current = nullptr;
    if (!set.blockCount && !set.samplerCount) continue;  // a gap between set numbers
    VulkanDescriptorSetData* setData = nullptr;
    // The binding's own free sets come first: their buffers already hold its earlier values, so
    // fewer members need copying. Next come sets handed back to the shader by destroyed bindings,
    // and a new one is made last.
    if (const uint32_t count = bindingSet.free.GetCount()) {
      setData = bindingSet.free.GetItem(count - 1);
      bindingSet.free.RemoveAt(count - 1);
    } else if (set.freeSetCount) {
      setData = set.freeSetData[--set.freeSetCount];
    } else if (!(setData = CreateDescriptorSetData(data, s))) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create new desciptor set data");
      if (!bindingSlot) DeleteShaderConstants(binding);
      return kRendererUnusable;
    }
    // Each bind uses up a set, even for the same binding in one frame. The device reads the
    // uniform buffer only when the commands run, so writing to a set again would change draws
    // already recorded.
    bindingSet.used.Add(setData);
    bindingSet.current = setData;
    setData->flags |= VulkanDescriptorSetData::kUsedThisFrame;
    for (uint32_t m = 0; m < setData->memberCount; ++m) {
      uint8_t& flags = setData->memberStates[m].flags;
      // Clearing kSetThisBind lets this draw choose its values anew. An upload still owed from
      // before is kept.
      flags = uint8_t((flags & ~VulkanMemberState::kSetThisBind) | (resend ? VulkanMemberState::kMustUpload : 0));
    }
  }

  // Images of the texture stages the shader samples; the default image where a draw has none.
  VkDescriptorImageInfo imageInfos[kVulkanTextureStages];
  // These entries point into imageInfos, so both arrays must stay in place until
  // vkUpdateDescriptorSets has read them.
  VkWriteDescriptorSet writes[kVulkanTextureStages];
  uint32_t writeCount = 0;
  for (uint32_t stage = 0; stage < kVulkanTextureStages; ++stage) {
    const int16_t location = data->builtinLocations[kUniformSampler0 + stage];
    if (location < 0) continue;
    VulkanDescriptorSetData* setData = binding->sets[uint32_t(location) >> 12 & 0xF].current;
    const uint32_t samplerIndex = uint32_t(location) & 0xFFF;
    if (!setData || samplerIndex >= setData->samplerCount) continue;
    cImage* given = images ? images->GetItem(stage) : nullptr;
    VulkanImage* image = defaultImage;
    if (given) {
      auto* own = static_cast<VulkanImage*>(GetImageRendererImage(given));
      // A deleted image, or one without a current version or content, is replaced by the default
      // image instead of failing the draw.
      if (own && !(own->flags & VulkanImage::kDeleted) && own->Current() &&
          own->Current()->layoutState != kLayoutNoContent)
        image = own;
      // Runs ahead of the constant lists, so the image's own bounds win over a listed value for
      // the same member.
      Choose(BuiltinMember(data, binding, kUniformTextureBounds0 + stage), GetImageTextureBounds(given));
    }
    VulkanImageVersion* version = image->Current();
    // The descriptor promises the shader-read-only layout, so a version in another state cannot be
    // bound.
    if (version->layoutState != kLayoutSampled) {
      if (version->layoutState == kLayoutRendered)
        ReportMessage("Error", __FILE__, __LINE__,
                      "Image %d cannot be used as a texture whilst it is currently being used with SetRenderToImage",
                      int(GetImageID(given)));
      else
        ReportMessage("Error", __FILE__, __LINE__, "Failed to use image %d as a texture, it is not ready for reading",
                      int(GetImageID(given)));
      if (!bindingSlot) DeleteShaderConstants(binding);
      return kRendererUnusable;
    }
    const VkSampler sampler = GetImageSampler(image);
    // The descriptor is written only if the image version or sampler differs from what this set
    // last held. Writing is allowed because the set came from a free list or is new, so no
    // recorded draw still uses it.
    if (setData->samplerVersions[samplerIndex] != version->id || setData->samplers[samplerIndex] != sampler) {
      setData->samplerVersions[samplerIndex] = version->id;
      setData->samplers[samplerIndex] = sampler;
      imageInfos[writeCount] = {sampler, version->sampledView, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
      writes[writeCount] = {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                            nullptr,
                            setData->descriptorSet,
                            uint32_t(data->sets[uint32_t(location) >> 12 & 0xF].samplerBindings[samplerIndex]),
                            0,
                            1,
                            VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                            &imageInfos[writeCount],
                            nullptr,
                            nullptr};
      ++writeCount;
    }
    // Needed on each bind, also when the descriptor was left as it was, because the draw reads
    // this version either way.
    version->flags |= VulkanImageVersion::kUsedThisFrame;
  }
  // Has to precede vkCmdBindDescriptorSets: updating a set after it was bound would invalidate the
  // command buffer.
  if (writeCount) vkUpdateDescriptorSets(device, writeCount, writes, 0, nullptr);

  // The general constants are scanned before the object's, so they win where both name the same
  // member, and their world matrix is the one used for the products.
  Value* world = ChooseFromList(shader, data, binding, constants, nullptr);
  world = ChooseFromList(shader, data, binding, objectConstants, world);
  const Member worldViewProj = BuiltinMember(data, binding, kUniformWorldViewProj);
  const Member view = BuiltinMember(data, binding, kUniformView), proj = BuiltinMember(data, binding, kUniformProj);
  const Member viewProj = BuiltinMember(data, binding, kUniformViewProj);
  const Member cameraPos = BuiltinMember(data, binding, kUniformCameraPos);
  // The camera constants are fetched only when the shader has a member that uses them.
  if (worldViewProj || view || proj || viewProj || cameraPos) {
    const CameraShaderConstants camera = GetCurrentCameraShaderConstants();
    Choose(view, camera.view);
    Choose(proj, camera.proj);
    Choose(viewProj, camera.viewProj);
    Choose(cameraPos, camera.position);
    SetWorldProduct(worldViewProj, world, camera.viewProj);
  }
  // Without a world matrix nothing is set here, and the member falls back to its default below.
  SetWorldProduct(BuiltinMember(data, binding, kUniformShadowWorldProj), world, &engineConstants.shadowProj);

  VkCommandBuffer commands = drawCommands[frameSlot];
  for (uint32_t s = 0; s < data->setCount; ++s) {
    VulkanDescriptorSetData* setData = binding->sets[s].current;
    if (!setData) continue;
    const VulkanShaderSet& set = data->sets[s];
    for (uint32_t m = 0; m < setData->memberCount; ++m) {
      VulkanMemberState& state = setData->memberStates[m];
      // A set may still point at the value of an earlier draw. Falling back to the default drops
      // that pointer, and Assign also frees a matrix product the state owned.
      if (!(state.flags & VulkanMemberState::kSetThisBind)) Assign(state, set.members[m].defaultValue);
      const Value* value = state.value;
      if (!value) continue;
      // A value last uploaded at counter 7 is skipped while it stays at 7 and copied once it reads
      // 8. kMustUpload overrides this for a new pointer or a requested resend.
      if (!(state.flags & VulkanMemberState::kMustUpload) && value->GetChangeCounter() == state.uploadedCounter)
        continue;
      state.uploadedCounter = value->GetChangeCounter();
      state.flags &= ~VulkanMemberState::kMustUpload;
      CopyConstantValue(set.members[m], *value, setData->mapped);
    }
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, data->pipelineLayout, set.setNumber, 1,
                            &setData->descriptorSet, 0, nullptr);
  }
  // Cleared only on success; a bind that failed earlier leaves the request standing for the next
  // one.
  shader->m_iFlags &= ~ZYRShader::kResendConstants;
  if (!bindingSlot) DeleteShaderConstants(binding);
  return 0;
}

int VulkanRenderer::BindShaderConstantUpdates() {
  Error("BindShaderConstantUpdates currently not used");
  return 1;
}

// Only marks the binding; SweepShaderBindings frees it once none of its sets is in use. Null is
// accepted, and marking twice does no harm.
int VulkanRenderer::DeleteShaderConstants(RendererBinding* handle) {
  if (handle) static_cast<VulkanBinding*>(handle)->flags |= VulkanBinding::kDeletionRequested;
  return 0;
}

// Works in two passes. Bindings first mark the shader data they point to, then deleted shader data
// without a mark is destroyed and the other marks are cleared for the next sweep. A binding
// destroyed here has already marked its data, so that data lasts at least one sweep longer.
void VulkanRenderer::SweepShaderBindings() {
  for (VulkanBinding* binding = bindings; binding;) {
    VulkanBinding* next = binding->next;
    binding->shaderData->flags |= VulkanShaderData::kReferenced;
    bool idle = true;
    for (uint32_t s = 0; s < binding->setCount; ++s) {
      VulkanBindingSet& set = binding->sets[s];
      // Judged before any set is moved, so a binding whose last set becomes free in this sweep is
      // destroyed in the next one at the earliest.
      if (set.used.GetCount()) idle = false;
      for (uint32_t i = 0; i < set.used.GetCount();) {
        VulkanDescriptorSetData* setData = set.used.GetItem(i);
        // A set bound in frame 1 is marked as used last frame by that frame's sweep, and moves to
        // the free list in the second sweep.
        if (setData->flags & VulkanDescriptorSetData::kUsedThisFrame) {
          setData->flags = uint16_t((setData->flags & ~VulkanDescriptorSetData::kUsedThisFrame) |
                                    VulkanDescriptorSetData::kUsedLastFrame);
          ++i;
        } else {
          setData->flags &= uint16_t(~VulkanDescriptorSetData::kUsedLastFrame);
          set.used.RemoveAt(i);
          set.free.Add(setData);
        }
      }
    }
    if ((binding->flags & VulkanBinding::kDeletionRequested) && idle) DestroyShaderBinding(binding);
    binding = next;
  }
  for (VulkanShaderData* data = shaders.first; data;) {
    VulkanShaderData* next = data->next;
    if ((data->flags & VulkanShaderData::kDeleted) && !(data->flags & VulkanShaderData::kReferenced))
      DestroyShaderData(data);
    else
      data->flags &= uint8_t(~VulkanShaderData::kReferenced);
    data = next;
  }
}

// The descriptor sets outlive the binding: they go to the shader's pool, where BindShaderConstants
// picks them up for other bindings. The shader data must therefore still exist.
void VulkanRenderer::DestroyShaderBinding(VulkanBinding* binding) {
  VulkanShaderData* data = binding->shaderData;
  for (uint32_t s = 0; s < binding->setCount; ++s) {
    VulkanShaderSet& shaderSet = data->sets[s];
    for (cArray<VulkanDescriptorSetData>* list : {&binding->sets[s].used, &binding->sets[s].free}) {
      for (uint32_t i = 0; i < list->GetCount(); ++i) {
        VulkanDescriptorSetData* setData = list->GetItem(i);
        for (uint32_t m = 0; m < setData->memberCount; ++m) {
          VulkanMemberState& state = setData->memberStates[m];
          if (state.flags & VulkanMemberState::kOwnsValue) delete state.value;
          // With the pointer null, the next non-null value counts as new in Assign and gets
          // uploaded, so nothing from the old binding carries over.
          state = {nullptr, 0, 0};
        }
        // Everything but the note that the uniform buffer exists is dropped, so the buffer can be
        // used again.
        setData->flags &= VulkanDescriptorSetData::kBufferMade;
        if (shaderSet.freeSetCount == shaderSet.freeSetCapacity) {
          // Capacity grows 0, 2, 3, 4, 6, 9. The minimum of 2 matters because 1 * 3 / 2 is 1 and
          // would not grow.
          shaderSet.freeSetCapacity = shaderSet.freeSetCapacity < 2 ? 2 : shaderSet.freeSetCapacity * 3 / 2;
          auto* grown = new VulkanDescriptorSetData*[shaderSet.freeSetCapacity];
          for (uint32_t j = 0; j < shaderSet.freeSetCount; ++j) grown[j] = shaderSet.freeSetData[j];
          delete[] shaderSet.freeSetData;
          shaderSet.freeSetData = grown;
        }
        shaderSet.freeSetData[shaderSet.freeSetCount++] = setData;
      }
    }
  }
  delete[] binding->sets;
  // A binding with no predecessor is the head of the list, so the head moves on.
  if (binding->previous) binding->previous->next = binding->next;
  else bindings = binding->next;
  if (binding->next) binding->next->previous = binding->previous;
  delete binding;
}

}  // namespace zyr
