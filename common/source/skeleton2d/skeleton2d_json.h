// What the two 2D skeleton loaders share: typed member look-ups in the JSON tree, key-frame lists
// filled one entry at a time, and the choice of a key frame's class by its curve.
#pragma once

#include "files/json.h"
#include "skeleton2d/keyframes2d.h"

namespace zyr {

// The element as that type, or none when it is absent or of another type.
template <class T, int kType>
const T* JSONAs(const JSONElement* element) {
  return element && element->GetType() == kType ? static_cast<const T*>(element) : nullptr;
}
inline const JSONObject* AsObject(const JSONElement* e) { return JSONAs<JSONObject, JSONElement::kObject>(e); }
inline const JSONArray* AsArray(const JSONElement* e) { return JSONAs<JSONArray, JSONElement::kArray>(e); }
inline const JSONString* AsString(const JSONElement* e) { return JSONAs<JSONString, JSONElement::kString>(e); }
inline const JSONNumber* AsNumber(const JSONElement* e) { return JSONAs<JSONNumber, JSONElement::kNumber>(e); }

// A member by name (case ignored) as that type, or none.
inline const JSONElement* Member(const JSONObject* object, const char* name) {
  return object ? object->GetElement(name) : nullptr;
}
inline const JSONObject* ObjectMember(const JSONObject* o, const char* name) { return AsObject(Member(o, name)); }
inline const JSONArray* ArrayMember(const JSONObject* o, const char* name) { return AsArray(Member(o, name)); }
inline const JSONString* StringMember(const JSONObject* o, const char* name) { return AsString(Member(o, name)); }
inline const JSONNumber* NumberMember(const JSONObject* o, const char* name) { return AsNumber(Member(o, name)); }
inline float FloatMember(const JSONObject* o, const char* name, float fallback) {
  const JSONNumber* number = NumberMember(o, name);
  return number ? number->m_fValue : fallback;
}

// Gives the list room for count key frames and holds none yet. Entries are appended as they are
// read, so a load that stops part way leaves the list holding exactly the key frames it filled.
template <class K>
void StartKeyFrames(Anim2DKeyFrameList<K>& list, uint32_t count) {
  list.Set(count ? new K*[count] : nullptr, 0);
}
template <class K>
void AppendKeyFrame(Anim2DKeyFrameList<K>& list, K* frame) {
  list.m_pFrames[list.m_iCount++] = frame;
}

enum class Curve2D { kLinear, kStepped, kCurved };

// A new key frame of the family's class for the curve; Curved takes the control values.
template <class Linear, class Stepped, class Curved>
Linear* NewKeyFrame(Curve2D kind, const Anim2DCurve& curve) {
  if (kind == Curve2D::kStepped) return new Stepped;
  if (kind == Curve2D::kLinear) return new Linear;
  Curved* frame = new Curved;
  frame->m_curve = curve;
  return frame;
}

inline Anim2DKeyFrameRotation* NewRotation(Curve2D kind, const Anim2DCurve& curve) {
  return NewKeyFrame<Anim2DKeyFrameRotation, Anim2DKeyFrameRotationStepped, Anim2DKeyFrameRotationCurved>(kind, curve);
}
inline Anim2DKeyFrameColor* NewColor(Curve2D kind, const Anim2DCurve& curve) {
  return NewKeyFrame<Anim2DKeyFrameColor, Anim2DKeyFrameColorStepped, Anim2DKeyFrameColorCurved>(kind, curve);
}
template <class Family>
Anim2DKeyFrameXY<Family>* NewXY(Curve2D kind, const Anim2DCurve& curve) {
  return NewKeyFrame<Anim2DKeyFrameXY<Family>, Anim2DKeyFrameXYStepped<Family>, Anim2DKeyFrameXYCurved<Family>>(
      kind, curve);
}

}  // namespace zyr
