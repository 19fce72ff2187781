// Skeletons from Spine JSON exports: bones, slots, the region attachments of the "default" skin
// cut from an atlas image, and on request the animations.
#include <cstdio>
#include <memory>

#include "images/cimage.h"
#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/nameindex2d.h"
#include "skeleton2d/skeleton2d_json.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

namespace {

// Returns false every time, so a reader can report and give up in one return statement. The text
// goes in as an argument of "%s", so percent signs inside it are not taken as formats.
bool FailSpine(const char* what) {
  ZYRString message;
  message.Format("Failed to load Spine skeleton, %s", what);
  Error(message.GetStr());
  return false;
}

// The "%x" value of a hex colour string, or the fallback when it does not begin with a hex digit.
uint32_t HexColor(const JSONString* text, uint32_t fallback) {
  unsigned int value = fallback;
  if (text && std::sscanf(text->m_sValue.GetStr(), "%x", &value) != 1) value = fallback;
  return value;
}

// The state of one load. The steps depend on each other through the name indexes: bones come
// first, slots look up their bones, attachments are made per slot, the setup pose looks up both
// slots and sprites, and animations refer to all three. Results are written straight into the
// skeleton, so a step that fails leaves there what was read before it.
struct SpineReader {
  Skeleton2D& skeleton;
  float scale;
  // Bones, slots and sprites by name, each filled as its list is read.
  NameIndex2D boneNames{}, slotNames{}, spriteNames{};

  // The indexes hold positions rather than pointers, with a negative result for an unknown name,
  // which becomes null here.
  Bone2D* FindBone(const char* name) const {
    const int32_t index = boneNames.Find(name);
    return index < 0 ? nullptr : &skeleton.m_pBones[index];
  }
  Slot2D* FindSlot(const char* name) const {
    const int32_t index = slotNames.Find(name);
    return index < 0 ? nullptr : skeleton.m_slots.GetItem(uint32_t(index));
  }
  cSprite* FindSprite(const char* name) const {
    const int32_t index = spriteNames.Find(name);
    return index < 0 ? nullptr : skeleton.m_sprites.GetItem(uint32_t(index));
  }

  bool ReadBones(const JSONObject* root);
  bool ReadSlots(const JSONObject* root);
  void ReadAttachments(const JSONObject* root, cImage* atlas);
  void SetUpAttachments(const JSONObject* root);
  bool ReadAnimations(const JSONObject* root);
  bool ReadAnimation(const JSONObject* data, Animation2D& animation);
  bool ReadBoneSet(const char* key, const JSONElement* value, Anim2DBone& set, float& duration);
  bool ReadSlotSet(const char* key, const JSONElement* value, Anim2DSlot& set, float& duration);
};

// The key frame objects of one list: each must be an object with a valid curve and a number
// "time"; read(key, kind, curve, time) makes and appends its key frame, or reports and fails.
template <class Read>
bool ReadKeyFrames(const JSONArray* keys, const char* what, float& duration, Read read) {
  ZYRString message;
  for (uint32_t i = 0; i < keys->m_iNumElements; ++i) {
    const JSONObject* key = AsObject(keys->m_pElements[i]);
    if (!key) {
      message.Format("JSON %s keyframe is not an object", what);
      return FailSpine(message.GetStr());
    }
    // A key without a curve is linear, and so is one whose curve is neither the word "stepped" nor
    // an array. An array makes it curved and must hold exactly 4 numbers; a wrong array fails the
    // load instead of falling back to linear.
    Curve2D kind = Curve2D::kLinear;
    Anim2DCurve curve;
    const JSONElement* curveValue = Member(key, "curve");
    if (const JSONString* word = AsString(curveValue); word && word->m_sValue.CompareTo("stepped") == 0) {
      kind = Curve2D::kStepped;
    } else if (const JSONArray* values = AsArray(curveValue)) {
      if (values->m_iNumElements != 4) {
        message.Format("JSON %s keyframe curve must have 4 values", what);
        return FailSpine(message.GetStr());
      }
      float c[4];
      for (int v = 0; v < 4; ++v) {
        const JSONNumber* number = AsNumber(values->m_pElements[v]);
        if (!number) {
          message.Format("JSON %s keyframe curve values must be numbers", what);
          return FailSpine(message.GetStr());
        }
        c[v] = number->m_fValue;
      }
      kind = Curve2D::kCurved;
      curve = {c[0], c[1], c[2], c[3]};
    }
    const JSONNumber* time = NumberMember(key, "time");
    if (!time) {
      message.Format("JSON %s keyframe must have a time value", what);
      return FailSpine(message.GetStr());
    }
    // The key frame is appended before the duration is raised, so a key that fails does not
    // lengthen the animation. The duration is shared by the lists of one animation: if an earlier
    // list ended at 0.8, keys at 0, 0.5 and 1.25 raise it to 1.25.
    if (!read(key, kind, curve, time->m_fValue)) return false;
    if (time->m_fValue > duration) duration = time->m_fValue;
  }
  return true;
}

// A required number of a key frame, or a report naming the key frame kind and the value.
const JSONNumber* Required(const JSONObject* key, const char* member, const char* what, const char* value) {
  // The null result tells the caller to stop; the report has been made by then, so callers add
  // none of their own.
  const JSONNumber* number = NumberMember(key, member);
  if (!number) {
    ZYRString message;
    message.Format("JSON %s keyframe must have %s value", what, value);
    FailSpine(message.GetStr());
  }
  return number;
}

bool SpineReader::ReadBones(const JSONObject* root) {
  const JSONArray* bones = ArrayMember(root, "bones");
  if (!bones) return FailSpine("JSON bones is missing or not an array");
  if (bones->m_iNumElements == 0) return FailSpine("no bones found");
  skeleton.m_iNumBones = bones->m_iNumElements;
  skeleton.m_pBones = new Bone2D[bones->m_iNumElements];
  // The count and the owner are set for the whole array before any bone is parsed. After a failure
  // part way, the remaining bones are therefore still counted and still point to their skeleton.
  for (uint32_t i = 0; i < bones->m_iNumElements; ++i) skeleton.m_pBones[i].m_pSkeleton = &skeleton;
  for (uint32_t i = 0; i < bones->m_iNumElements; ++i) {
    const JSONObject* data = AsObject(bones->m_pElements[i]);
    if (!data) return FailSpine("bone is not an object");
    if (data->m_iNumPairs == 0) return FailSpine("bone has no elements");
    const JSONElement* name = Member(data, "name");
    if (!name) return FailSpine("bone has no name");
    if (!AsString(name)) return FailSpine("bone name is not a string");
    Bone2D& bone = skeleton.m_pBones[i];
    bone.m_sName.SetStr(AsString(name)->m_sValue);
    if (const JSONString* parent = StringMember(data, "parent")) {
      // A parent listed later, or not at all, is not found and leaves the pointer null. Such a
      // bone does not get kFollowsSkeleton, which is set just for bones that name no parent.
      bone.m_pParent = FindBone(parent->m_sValue.GetStr());  // among the bones before this one
    } else {
      bone.m_iFlags |= Bone2D::kFollowsSkeleton;
    }
    bone.m_fLength = FloatMember(data, "length", 0);
    bone.m_fSetupX = FloatMember(data, "x", 0) * scale;
    // The y axis points the other way in the file, so y and the angle change sign. With scale 0.5,
    // a bone at y 40 turned by 30 gets setup y -20 and angle -30. The scale factors below are
    // ratios and are taken as they are.
    bone.m_fSetupY = -(FloatMember(data, "y", 0) * scale);
    bone.m_fSetupAngle = -FloatMember(data, "rotation", 0);
    bone.m_fSetupScaleX = FloatMember(data, "scaleX", 1);
    bone.m_fSetupScaleY = FloatMember(data, "scaleY", 1);
    const JSONBool* inheritRotation = JSONAs<JSONBool, JSONElement::kBool>(Member(data, "inheritRotation"));
    const JSONBool* inheritScale = JSONAs<JSONBool, JSONElement::kBool>(Member(data, "inheritScale"));
    // An explicit false clears the flag; a missing member, true or a value of another type leaves
    // it as the bone was constructed.
    if (inheritRotation && !inheritRotation->m_bValue) bone.m_iFlags &= ~Bone2D::kInheritRotation;
    if (inheritScale && !inheritScale->m_bValue) bone.m_iFlags &= ~Bone2D::kInheritScale;
    bone.ResetToSetup();
    // Added after the parent look-up, so this entry cannot make a bone its own parent.
    boneNames.Add(bone.m_sName, int32_t(i));
  }
  return true;
}

bool SpineReader::ReadSlots(const JSONObject* root) {
  const JSONArray* slots = ArrayMember(root, "slots");
  if (!slots) return FailSpine("JSON slots is missing or not an array");
  if (slots->m_iNumElements == 0) return FailSpine("no slots found");
  for (uint32_t i = 0; i < slots->m_iNumElements; ++i) {
    Slot2D* slot = new Slot2D(&skeleton);
    // Handed to the skeleton before anything is checked, so the returns below do not lose the
    // slot.
    skeleton.m_slots.Add(slot);
    // The order of the list is the drawing order: the first slot is drawn first and lies at the
    // back.
    slot->m_iDrawIndex = int32_t(i);
    const JSONObject* data = AsObject(slots->m_pElements[i]);
    if (!data) return FailSpine("slot is not an object");
    if (data->m_iNumPairs == 0) return FailSpine("slot has no elements");
    const JSONElement* name = Member(data, "name");
    if (!name) return FailSpine("slot has no name");
    if (!AsString(name)) return FailSpine("slot name is not a string");
    slot->m_sName.SetStr(AsString(name)->m_sValue);
    slotNames.Add(slot->m_sName, int32_t(skeleton.m_slots.GetCount() - 1));
    const JSONElement* boneName = Member(data, "bone");
    if (!boneName) return FailSpine("slot has no bone");
    if (!AsString(boneName)) return FailSpine("slot bone is not a string");
    Bone2D* bone = FindBone(AsString(boneName)->m_sValue.GetStr());
    // Unlike an unknown parent of a bone, an unknown bone of a slot ends the load.
    if (!bone) return FailSpine("slot bone does not exist");
    slot->m_pSetupBone = slot->m_pBone = bone;
    // Without a readable colour the slot is opaque white, all four bytes 0xFF.
    slot->m_iSetupColor = slot->m_iColor = HexColor(StringMember(data, "color"), 0xFFFFFFFF);
  }
  return true;
}

void SpineReader::ReadAttachments(const JSONObject* root, cImage* atlas) {
  const JSONObject* skins = ObjectMember(root, "skins");
  // A skeleton without skins, or without a "default" one, is accepted and simply gets no sprites
  // from here.
  if (!skins || skins->m_iNumPairs == 0) return;
  const JSONObject* skin = ObjectMember(skins, "default");
  if (!skin) return;
  // One index serves the look-ups of all slots. Going through the slots rather than the skin's
  // members means that a skin entry for an unknown slot is passed over, and that sprites are added
  // in slot order.
  const JSONMemberIndex2D entries(skin);
  for (uint32_t s = 0; s < skeleton.m_slots.GetCount(); ++s) {
    const ZYRString& slotName = skeleton.m_slots.GetItem(s)->m_sName;
    const JSONObject* entry = AsObject(entries.Find(slotName));
    if (!entry) continue;
    for (uint32_t a = 0; a < entry->m_iNumPairs; ++a) {
      const JSONKeyPair* pair = entry->m_pPairs[a];
      const JSONObject* data = AsObject(pair->m_pElement);
      if (!data) continue;
      const JSONString* type = StringMember(data, "type");
      // An attachment without a type counts as a region. Other types get no sprite, so later
      // look-ups of their names find none.
      if (type && type->m_sValue.CompareTo("region") != 0) continue;

      cSprite* sprite = new cSprite();
      sprite->SetVisible(false);
      sprite->SetTransparency(1);
      skeleton.m_sprites.Add(sprite);
      ZYRString spriteName;
      // The slot name is part of the key because two slots may use the same attachment name:
      // "left:sword" and "right:sword" are separate sprites. SetUpAttachments and ReadSlotSet
      // build the same form to find them again.
      spriteName.Format("%s:%s", slotName.GetStr(), pair->m_sName.GetStr());
      sprite->SetName(spriteName.GetStr());
      spriteNames.Add(sprite->GetName(), int32_t(skeleton.m_sprites.GetCount() - 1));
      if (atlas) {
        // The "name" member picks the atlas region and does not change the sprite's key. Without
        // it the attachment's own name is used for the region as well.
        const JSONString* region = StringMember(data, "name");
        auto image = std::make_unique<cImage>();
        if (image->LoadSubImage(atlas, region ? region->m_sValue.GetStr() : pair->m_sName.GetStr(), true)) {
          sprite->SetImage(image.get(), false);
          // The skeleton's list takes over the image here. If the sub-image could not be loaded,
          // the pointer frees it and the sprite stays without an image, but is still placed and
          // sized.
          skeleton.m_images.Add(image.release());
        }
      }
      sprite->SetPositionByOffset(FloatMember(data, "x", 0) * scale, -(FloatMember(data, "y", 0) * scale));
      if (const JSONNumber* rotation = NumberMember(data, "rotation")) sprite->SetAngle(-rotation->m_fValue);
      const JSONNumber* width = NumberMember(data, "width");
      const JSONNumber* height = NumberMember(data, "height");
      // A missing width or height becomes 10, which is not multiplied by the scale.
      sprite->SetSize(width ? width->m_fValue * scale : 10, height ? height->m_fValue * scale : 10, true);
      const float scaleX = FloatMember(data, "scaleX", 1), scaleY = FloatMember(data, "scaleY", 1);
      // Mirroring is split from size: scaleX -1.5 gives a factor of 1.5 and a horizontal flip.
      sprite->SetScaleByOffset(scaleX < 0 ? -scaleX : scaleX, scaleY < 0 ? -scaleY : scaleY);
      sprite->SetFlip(scaleX < 0, scaleY < 0);
    }
  }
}

// Gives the slots their starting sprites, so it must run after ReadAttachments has filled
// spriteNames. It reads the same "slots" array again without testing it, relying on ReadSlots
// having accepted it. Sprites that are no slot's starting attachment stay hidden.
void SpineReader::SetUpAttachments(const JSONObject* root) {
  const JSONArray* slots = ArrayMember(root, "slots");
  for (uint32_t i = 0; i < slots->m_iNumElements; ++i) {
    const JSONObject* data = AsObject(slots->m_pElements[i]);
    const JSONString* name = StringMember(data, "name");
    if (!data || data->m_iNumPairs == 0 || !name) continue;
    Slot2D* slot = FindSlot(name->m_sValue.GetStr());
    const JSONString* attachment = StringMember(data, "attachment");
    if (!slot || !attachment) continue;
    ZYRString spriteName;
    spriteName.Format("%s:%s", slot->m_sName.GetStr(), attachment->m_sValue.GetStr());
    cSprite* sprite = FindSprite(spriteName.GetStr());
    // The setup and the current sprite are set together, both to null when the attachment was not
    // a region.
    slot->m_pSetupSprite = slot->m_pSprite = sprite;
    if (!sprite) continue;
    sprite->SetBone(slot->m_pBone);
    sprite->SetVisible(true);
    // The colour is packed as red, green, blue, alpha from the top byte down: 0xFF8040C0 gives
    // 255, 128, 64 and 192.
    const uint32_t c = slot->m_iColor;
    sprite->SetColor(c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
}

bool SpineReader::ReadAnimations(const JSONObject* root) {
  const JSONObject* animations = ObjectMember(root, "animations");
  if (!animations) return FailSpine("JSON animations is missing or not an object");
  if (animations->m_iNumPairs == 0) return FailSpine("no animations found");
  // The count covers all animations from the start. When one fails, those after it remain in the
  // array as constructed, without a name from the file.
  skeleton.m_iNumAnimations = animations->m_iNumPairs;
  skeleton.m_pAnimations = new Animation2D[animations->m_iNumPairs];
  for (uint32_t i = 0; i < animations->m_iNumPairs; ++i) {
    const JSONKeyPair* pair = animations->m_pPairs[i];
    Animation2D& animation = skeleton.m_pAnimations[i];
    const JSONObject* data = AsObject(pair->m_pElement);
    if (!data) return FailSpine("JSON animation is missing or not an object");
    animation.m_sName.SetStr(pair->m_sName);
    if (!ReadAnimation(data, animation)) return false;
  }
  return true;
}

bool SpineReader::ReadAnimation(const JSONObject* data, Animation2D& animation) {
  // The duration grows with every key read, so an interrupted load keeps the keys' span.
  float& duration = animation.m_fDuration;
  // An animation may leave out "bones" or "slots", but one that is present with another type fails
  // the load.
  if (const JSONElement* bones = Member(data, "bones")) {
    const JSONObject* sets = AsObject(bones);
    if (!sets) return FailSpine("JSON bone animation is not an object");
    animation.m_iNumBones = sets->m_iNumPairs;
    animation.m_pBones = new Anim2DBone[sets->m_iNumPairs];
    for (uint32_t i = 0; i < sets->m_iNumPairs; ++i) {
      const JSONKeyPair* pair = sets->m_pPairs[i];
      if (!ReadBoneSet(pair->m_sName.GetStr(), pair->m_pElement, animation.m_pBones[i], duration)) return false;
    }
  }
  if (const JSONElement* slots = Member(data, "slots")) {
    const JSONObject* sets = AsObject(slots);
    if (!sets) return FailSpine("JSON slot animation is not an object");
    animation.m_iNumSlots = sets->m_iNumPairs;
    animation.m_pSlots = new Anim2DSlot[sets->m_iNumPairs];
    for (uint32_t i = 0; i < sets->m_iNumPairs; ++i) {
      const JSONKeyPair* pair = sets->m_pPairs[i];
      if (!ReadSlotSet(pair->m_sName.GetStr(), pair->m_pElement, animation.m_pSlots[i], duration)) return false;
    }
  }
  return true;
}

// The member's key-frame array: absent gives none and true; another type reports and fails.
bool KeyArray(const JSONObject* set, const char* member, const char* failure, const JSONArray*& keys) {
  const JSONElement* element = Member(set, member);
  keys = AsArray(element);
  // The order of the tests matters: absent passes, an array passes, and anything else reaches
  // FailSpine, which reports and gives false. Callers must still test keys, since true also covers
  // the absent case.
  return !element || keys || FailSpine(failure);
}

bool SpineReader::ReadBoneSet(const char* key, const JSONElement* value, Anim2DBone& set, float& duration) {
  const int32_t boneIndex = boneNames.Find(key);
  if (boneIndex < 0) {
    Warning("Warning when load Spine skeleton, animation found for bone that doesn't exist");
    // An unknown bone costs a warning, not the load. Its entry in the animation stays as
    // constructed, because the array was sized for all members; StartSets checks the index before
    // it uses an entry.
    return true;
  }
  const JSONObject* data = AsObject(value);
  if (!data) return FailSpine("JSON animation bone is not an object");
  set.m_sName.SetStr(skeleton.m_pBones[boneIndex].m_sName);
  set.m_iBoneIndex = boneIndex;

  const JSONArray* keys;
  if (!KeyArray(data, "rotate", "JSON animation bone rotation is not an array", keys)) return false;
  if (keys) {
    // Room for one frame per key is enough, as a key appends one frame or stops the reading.
    StartKeyFrames(set.m_rotations, keys->m_iNumElements);
    const bool ok = ReadKeyFrames(keys, "rotation", duration, [&](const JSONObject* k, Curve2D kind,
                                                                  const Anim2DCurve& curve, float time) {
      const JSONNumber* angle = Required(k, "angle", "rotation", "an angle");
      if (!angle) return false;
      Anim2DKeyFrameRotation* frame = NewRotation(kind, curve);
      frame->m_fTime = time;
      // The sign changes as it does for the setup angle, so 90 in the file becomes -90.
      frame->m_fAngle = -angle->m_fValue;
      AppendKeyFrame(set.m_rotations, frame);
      return true;
    });
    if (!ok) return false;
  }
  if (!KeyArray(data, "translate", "JSON animation bone translation is not an array", keys)) return false;
  if (keys) {
    StartKeyFrames(set.m_positions, keys->m_iNumElements);
    const bool ok = ReadKeyFrames(keys, "translation", duration, [&](const JSONObject* k, Curve2D kind,
                                                                     const Anim2DCurve& curve, float time) {
      const JSONNumber* x = Required(k, "x", "translation", "an X");
      // Y is looked up only when X was there, so a key that lacks both gives one report.
      const JSONNumber* y = x ? Required(k, "y", "translation", "a Y") : nullptr;
      if (!y) return false;
      Anim2DKeyFramePosition* frame = NewXY<Anim2DPositionFamily>(kind, curve);
      frame->m_fTime = time;
      // Treated like the setup position, scaled and with y negated: with scale 0.5, (10, 20)
      // becomes (5, -10).
      frame->m_fX = x->m_fValue * scale;
      frame->m_fY = -(y->m_fValue * scale);
      AppendKeyFrame(set.m_positions, frame);
      return true;
    });
    if (!ok) return false;
  }
  if (!KeyArray(data, "scale", "JSON animation bone scale is not an array", keys)) return false;
  if (keys) {
    StartKeyFrames(set.m_scales, keys->m_iNumElements);
    const bool ok = ReadKeyFrames(keys, "scale", duration, [&](const JSONObject* k, Curve2D kind,
                                                               const Anim2DCurve& curve, float time) {
      const JSONNumber* x = Required(k, "x", "scale", "an X");
      const JSONNumber* y = x ? Required(k, "y", "scale", "a Y") : nullptr;
      if (!y) return false;
      Anim2DKeyFrameScale* frame = NewXY<Anim2DScaleFamily>(kind, curve);
      frame->m_fTime = time;
      // Ratios, so neither the load scale nor the change of the y axis applies.
      frame->m_fX = x->m_fValue;
      frame->m_fY = y->m_fValue;
      AppendKeyFrame(set.m_scales, frame);
      return true;
    });
    if (!ok) return false;
  }
  return true;
}

bool SpineReader::ReadSlotSet(const char* key, const JSONElement* value, Anim2DSlot& set, float& duration) {
  const int32_t slotIndex = slotNames.Find(key);
  if (slotIndex < 0) {
    Warning("Warning when load Spine skeleton, animation found for slot that doesn't exist");
    return true;
  }
  const JSONObject* data = AsObject(value);
  if (!data) return FailSpine("JSON animation slot is not an object");
  set.m_sName.SetStr(skeleton.m_slots.GetItem(uint32_t(slotIndex))->m_sName);
  set.m_iSlotIndex = slotIndex;

  const JSONArray* keys;
  if (!KeyArray(data, "color", "JSON animation slot color is not an array", keys)) return false;
  if (keys) {
    StartKeyFrames(set.m_colors, keys->m_iNumElements);
    const bool ok = ReadKeyFrames(keys, "color", duration, [&](const JSONObject* k, Curve2D kind,
                                                               const Anim2DCurve& curve, float time) {
      const JSONString* color = StringMember(k, "color");
      if (!color) return FailSpine("JSON color keyframe must have an color value");
      // The fallback here is 0, so text that is not hex gives a key of transparent black, where a
      // slot's setup colour would become white. A missing colour fails instead.
      const uint32_t c = HexColor(color, 0);
      Anim2DKeyFrameColor* frame = NewColor(kind, curve);
      frame->m_fTime = time;
      // The casts keep the low byte after the shift: for 0x11223344, green is 0x1122 cut down to
      // 0x22.
      frame->m_iRed = uint8_t(c >> 24);
      frame->m_iGreen = uint8_t(c >> 16);
      frame->m_iBlue = uint8_t(c >> 8);
      frame->m_iAlpha = uint8_t(c);
      AppendKeyFrame(set.m_colors, frame);
      return true;
    });
    if (!ok) return false;
  }
  if (!KeyArray(data, "attachment", "JSON animation slot attachment is not an array", keys)) return false;
  if (keys) {
    StartKeyFrames(set.m_attachments, keys->m_iNumElements);
    // These keys do not go through ReadKeyFrames, as a sprite change has no curve to read; a
    // "curve" member is ignored. The checks of the object and its time and the raising of the
    // duration are therefore repeated here.
    for (uint32_t i = 0; i < keys->m_iNumElements; ++i) {
      const JSONObject* k = AsObject(keys->m_pElements[i]);
      if (!k) return FailSpine("JSON attachment keyframe is not an object");
      const JSONNumber* time = NumberMember(k, "time");
      if (!time) return FailSpine("JSON attachment keyframe must have a time value");
      Anim2DKeyFrameSprite* frame = new Anim2DKeyFrameSprite;
      frame->m_fTime = time->m_fValue;
      // A key without a name string is kept with its time and no sprite looked up. A name that has
      // no sprite, such as one of a skipped attachment type, keeps its text but gets a null
      // pointer.
      if (const JSONString* name = StringMember(k, "name")) {
        frame->m_sSpriteName.Format("%s:%s", key, name->m_sValue.GetStr());
        frame->m_pSprite = FindSprite(frame->m_sSpriteName.GetStr());
      }
      AppendKeyFrame(set.m_attachments, frame);
      if (time->m_fValue > duration) duration = time->m_fValue;
    }
  }
  return true;
}

}  // namespace

// The scale applies to positions and attachment sizes. Without an atlas the sprites are still
// made, but have no images. The parsed tree belongs to this call and is freed on every return, so
// nothing kept in the skeleton may point into it.
void Skeleton2D::LoadFromSpine(const char* file, float scale, cImage* atlas, int loadAnimations) {
  std::unique_ptr<JSONElement> tree(JSONElement::LoadJSONFromFile(file));
  if (!tree) return;
  const JSONObject* root = AsObject(tree.get());
  if (!root) {
    FailSpine("JSON root is not an object");
    return;
  }
  SpineReader reader{*this, scale};
  // Bones and slots are required, so a failure in either ends the load before any sprite is made.
  if (!reader.ReadBones(root) || !reader.ReadSlots(root)) return;
  reader.ReadAttachments(root, atlas);
  reader.SetUpAttachments(root);
  // The result is not needed: a failure has been reported, and the bones, slots and sprites read
  // so far stay in place.
  if (loadAnimations) reader.ReadAnimations(root);
}

}  // namespace zyr
