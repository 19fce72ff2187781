// Topologies: nodes that name a source stream or hold a sink activate, connected source to sink.
#include "media/mf_objects.h"

namespace winapi {

// Both pointers stay null on a node that was never given a sink or connected.
MFTopologyNode::~MFTopologyNode() {
  if (sink) sink->Release();
  if (downstream) downstream->Release();
}

// Only output nodes take an object, and it must be one of this library's sink activates.
HRESULT MFTopologyNode::SetObject(IUnknown* object) {
  auto* activate = dynamic_cast<MFSinkActivate*>(object);
  if (type != MF_TOPOLOGY_OUTPUT_NODE || !activate) return E_INVALIDARG;
  // The new reference is taken before the old one is dropped, so setting the same activate again
  // cannot free it in between.
  activate->AddRef();
  if (sink) sink->Release();
  sink = activate;
  return S_OK;
}

HRESULT MFTopologyNode::ConnectOutput(DWORD outputIndex, IMFTopologyNode* node, DWORD inputIndex) {
  auto* target = dynamic_cast<MFTopologyNode*>(node);
  // Each node has a single output and input, numbered 0. Links run only from a source stream node
  // to an output node, so the references they hold cannot form a cycle.
  if (outputIndex || inputIndex || type != MF_TOPOLOGY_SOURCESTREAM_NODE || !target ||
      target->type != MF_TOPOLOGY_OUTPUT_NODE)
    return E_INVALIDARG;
  target->AddRef();
  if (downstream) downstream->Release();
  downstream = target;
  return S_OK;
}

MFTopology::~MFTopology() {
  for (MFTopologyNode* node : nodes) node->Release();
}

HRESULT MFTopology::AddNode(IMFTopologyNode* node) {
  auto* added = dynamic_cast<MFTopologyNode*>(node);
  if (!added) return E_INVALIDARG;
  // Adding a node twice stores it twice with a reference for each entry, which the destructor's
  // loop matches.
  added->AddRef();
  nodes.push_back(added);
  return S_OK;
}

HRESULT MFCreateTopology(IMFTopology** topology) {
  if (!topology) return E_POINTER;
  *topology = new MFTopology;
  return S_OK;
}

HRESULT MFCreateTopologyNode(MF_TOPOLOGY_TYPE type, IMFTopologyNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  if (type != MF_TOPOLOGY_OUTPUT_NODE && type != MF_TOPOLOGY_SOURCESTREAM_NODE) return E_INVALIDARG;
  *node = new MFTopologyNode(type);
  return S_OK;
}

HRESULT MFCreateSampleGrabberSinkActivate(IMFMediaType* type, IMFSampleGrabberSinkCallback* callback,
                                          IMFActivate** activate) {
  if (!type || !callback || !activate) return E_POINTER;
  *activate = nullptr;
  GUID major, subtype;
  // The grabber accepts YUY2 video alone; a type lacking either attribute is refused as well.
  if (FAILED(type->GetGUID(MF_MT_MAJOR_TYPE, &major)) || FAILED(type->GetGUID(MF_MT_SUBTYPE, &subtype)) ||
      !IsEqualGUID(major, MFMediaType_Video) || !IsEqualGUID(subtype, MFVideoFormat_YUY2))
    return E_INVALIDARG;
  *activate = new MFSinkActivate(callback);
  return S_OK;
}

HRESULT MFCreateAudioRendererActivate(IMFActivate** activate) {
  // The null callback is what marks an audio renderer: SetTopology pairs such a sink with an audio
  // stream.
  if (!activate) return E_POINTER;
  *activate = new MFSinkActivate(nullptr);
  return S_OK;
}

}  // namespace winapi
