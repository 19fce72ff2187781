// The Media Foundation objects the session reads back from a topology: reference counting and
// attribute stores shared by all of them, the media source with its stream descriptors, and the
// sink activates.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <winapi/winapi_mf.h>

#include "media/media_video_decoder.h"

namespace winapi {

// Gives a COM interface its reference count and QueryInterface; the object classes below build on
// it, directly or through MFAttributeStore. An object starts with one reference, its creator's,
// and deletes itself when the last is released, so it must be created with new and never be
// deleted by its holders.
template <class Base>
class MFCounted : public Base {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The result of the decrement is kept because references_ must not be read again: another
    // thread may have released the object by then.
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The out pointer is already null here, so a refused caller does not keep a stale one.
    if (!IsEqualGUID(iid, IID_IUnknown) && !Answers(iid)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Base*>(this);
    return S_OK;
  }

 protected:
  virtual ~MFCounted() = default;
  // Interfaces besides IUnknown that the object is, as its Base.
  virtual bool Answers(REFIID) const { return false; }

 private:
  std::atomic<ULONG> references_{1};
};

// Attributes kept in the order set; an object attribute holds a reference.
template <class Base>
class MFAttributeStore : public MFCounted<Base> {
 public:
  HRESULT GetUINT32(REFGUID key, UINT* value) override {
    const Entry* entry = Find(key, Entry::kUint32);
    if (!entry) return MF_E_ATTRIBUTENOTFOUND;
    *value = UINT(entry->number);
    return S_OK;
  }
  HRESULT GetUINT64(REFGUID key, ULONGLONG* value) override {
    const Entry* entry = Find(key, Entry::kUint64);
    if (!entry) return MF_E_ATTRIBUTENOTFOUND;
    *value = entry->number;
    return S_OK;
  }
  HRESULT GetGUID(REFGUID key, GUID* value) override {
    const Entry* entry = Find(key, Entry::kGuid);
    if (!entry) return MF_E_ATTRIBUTENOTFOUND;
    *value = entry->guid;
    return S_OK;
  }
  HRESULT GetUnknown(REFGUID key, REFIID iid, void** object) override {
    const Entry* entry = Find(key, Entry::kUnknown);
    if (!entry) return MF_E_ATTRIBUTENOTFOUND;
    // The object's own QueryInterface adds the reference that the caller must release, and its
    // refusal is passed on.
    return entry->object->QueryInterface(iid, object);
  }
  HRESULT SetUINT32(REFGUID key, UINT value) override { return Set(key, {Entry::kUint32, value}); }
  HRESULT SetUINT64(REFGUID key, ULONGLONG value) override { return Set(key, {Entry::kUint64, value}); }
  HRESULT SetGUID(REFGUID key, REFGUID value) override { return Set(key, {Entry::kGuid, 0, value}); }
  HRESULT SetUnknown(REFGUID key, IUnknown* object) override {
    if (!object) return E_POINTER;
    // The reference is taken before Set releases the old entry. If the same object is set again,
    // it could otherwise be deleted in between.
    object->AddRef();
    return Set(key, {Entry::kUnknown, 0, GUID_NULL, object});
  }

  // The object attribute as the layer's own class, or null.
  template <class T>
  T* Object(REFGUID key) const {
    // No reference is added: the pointer is good only while the attribute or another holder keeps
    // the object alive.
    const Entry* entry = Find(key, Entry::kUnknown);
    return entry ? dynamic_cast<T*>(entry->object) : nullptr;
  }

 protected:
  ~MFAttributeStore() override {
    for (Entry& entry : entries_)
      if (entry.object) entry.object->Release();
  }

 private:
  // One attribute, of which only the field named by kind carries a value. object stays null for
  // the other kinds, so a null test tells whether there is a reference to release. Copying an
  // Entry does not change the object's count.
  struct Entry {
    enum Kind { kUint32, kUint64, kGuid, kUnknown } kind;
    ULONGLONG number = 0;
    GUID guid = GUID_NULL;
    IUnknown* object = nullptr;
    GUID key = GUID_NULL;
  };

  // A key is stored at most once, so its first match decides. There is no conversion between
  // kinds: a key set with SetUINT32 is not found by GetUINT64.
  const Entry* Find(REFGUID key, typename Entry::Kind kind) const {
    for (const Entry& entry : entries_)
      if (IsEqualGUID(entry.key, key)) return entry.kind == kind ? &entry : nullptr;
    return nullptr;
  }

  // Takes over the reference that value.object carries. A key already present keeps its place in
  // the order, and its new value may be of another kind.
  HRESULT Set(REFGUID key, Entry value) {
    value.key = key;
    for (Entry& entry : entries_) {
      if (!IsEqualGUID(entry.key, key)) continue;
      if (entry.object) entry.object->Release();
      entry = value;
      return S_OK;
    }
    entries_.push_back(value);
    return S_OK;
  }

  std::vector<Entry> entries_;
};

class MFMediaType final : public MFAttributeStore<IMFMediaType> {};

class MFStreamDescriptor final : public MFAttributeStore<IMFStreamDescriptor> {
 public:
  MFStreamDescriptor(DWORD index, const MediaStreamInfo& info) : index(index), info(info) {}
  HRESULT GetMediaTypeHandler(IMFMediaTypeHandler** handler) override;

  const DWORD index;
  const MediaStreamInfo info;
};

// Keeps for each stream index whether it is selected. SelectStream and DeselectStream differ only
// in the flag they hand to Select.
class MFPresentationDescriptor final : public MFAttributeStore<IMFPresentationDescriptor> {
 public:
  explicit MFPresentationDescriptor(const MediaFileInfo& info);
  HRESULT GetStreamDescriptorCount(DWORD* count) override;
  HRESULT GetStreamDescriptorByIndex(DWORD index, BOOL* selected, IMFStreamDescriptor** stream) override;
  HRESULT SelectStream(DWORD index) override { return Select(index, true); }
  HRESULT DeselectStream(DWORD index) override { return Select(index, false); }

  // An index past the last stream counts as not selected, so callers need no range check.
  bool IsSelected(DWORD index) const { return index < selected_.size() && selected_[index]; }

 private:
  ~MFPresentationDescriptor() override;
  HRESULT Select(DWORD index, bool on);

  std::vector<MFStreamDescriptor*> streams_;
  std::vector<bool> selected_;
};

// Stands for a media file by its path and the information read from it; it has no decoder among
// its members. Both are moved in, and path is const, so it can be read without a lock.
class MFMediaSource final : public MFCounted<IMFMediaSource> {
 public:
  MFMediaSource(std::string path, MediaFileInfo info) : path(std::move(path)), info_(std::move(info)) {}
  HRESULT CreatePresentationDescriptor(IMFPresentationDescriptor** descriptor) override;
  HRESULT Shutdown() override;
  LONGLONG Duration() const { return info_.duration; }

  const std::string path;

 protected:
  // The other classes here keep the default Answers, so their QueryInterface grants IUnknown
  // alone.
  bool Answers(REFIID iid) const override { return IsEqualGUID(iid, IID_IMFMediaSource); }

 private:
  MediaFileInfo info_;
  std::atomic<bool> shutDown_{false};
};

// What an output node's activate makes: a sample grabber with its callback, or the audio renderer.
class MFSinkActivate final : public MFAttributeStore<IMFActivate> {
 public:
  explicit MFSinkActivate(IMFSampleGrabberSinkCallback* callback) : callback(callback) {
    // The reference lasts as long as the activate, so the caller may release its own right after
    // construction.
    if (callback) callback->AddRef();
  }
  ~MFSinkActivate() override {
    if (callback) callback->Release();
  }

  IMFSampleGrabberSinkCallback* const callback;  // null for the audio renderer
};

// A step on the way from source to output: downstream leads from a source node to the next node,
// and an output node's sink tells where the samples go. Both are plain pointers that own a
// reference, so replacing one means releasing the old.
class MFTopologyNode final : public MFAttributeStore<IMFTopologyNode> {
 public:
  explicit MFTopologyNode(MF_TOPOLOGY_TYPE type) : type(type) {}
  ~MFTopologyNode() override;
  HRESULT SetObject(IUnknown* object) override;
  HRESULT ConnectOutput(DWORD outputIndex, IMFTopologyNode* downstream, DWORD inputIndex) override;

  const MF_TOPOLOGY_TYPE type;
  MFSinkActivate* sink = nullptr;            // an output node's, referenced
  MFTopologyNode* downstream = nullptr;      // a source node's output, referenced
};

// Owns a reference to each node in nodes. A node can be held by its upstream neighbour as well,
// and it lives until every holder has released it.
class MFTopology final : public MFAttributeStore<IMFTopology> {
 public:
  ~MFTopology() override;
  HRESULT AddNode(IMFTopologyNode* node) override;

  std::vector<MFTopologyNode*> nodes;  // referenced
};

}  // namespace winapi
