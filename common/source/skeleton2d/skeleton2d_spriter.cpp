// Skeletons from Spriter JSON exports: one sprite per image file (cloned when several objects show
// it at once), bones without fixed parents, and animations whose parents and draw order come from
// the mainline keys.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "images/cimage.h"
#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/skeleton2d_json.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

namespace {

// Reports the reason through Error and returns false in every case, so a reader that returns bool
// can report and give up in one statement. Callers pass the false upward without reporting again.
bool FailSpriter(const char* what) {
  ZYRString message;
  message.Format("Failed to load Spriter skeleton, %s", what);
  Error(message.GetStr());
  return false;
}

// A null text counts as no match, so the result of StringMember can be passed straight in without
// a check for an absent member.
bool IsWord(const JSONString* text, const char* word) { return text && text->m_sValue.CompareCaseTo(word) == 0; }

// The key's "curve_type" when it is a string, else the fallback; false (reported) for another word.
bool ReadCurveType(const JSONObject* key, Curve2D fallback, Curve2D& kind) {
  const JSONString* word = StringMember(key, "curve_type");
  // Set before the word is looked at, so kind holds a defined value on each path, including the
  // one that reports an unknown word.
  kind = fallback;
  if (!word) return true;
  if (IsWord(word, "instant")) kind = Curve2D::kStepped;
  else if (IsWord(word, "linear")) kind = Curve2D::kLinear;
  else if (IsWord(word, "bezier")) kind = Curve2D::kCurved;
  else return FailSpriter("unsupported curve type, only instant, linear, and bezier curves are supported");
  return true;
}

// A timeline key's time in milliseconds (0 when absent).
float KeyTime(const JSONElement* key) { return FloatMember(AsObject(key), "time", 0); }

// State of one load, built on the stack of LoadFromSpriter. The calls depend on each other:
// ReadFolders fills the files that slot timelines index, ReadBones fixes the bone count that later
// range checks use, and ReadAnimation then runs once per animation. The image map lasts for the
// whole load, while the timeline pointer and the index vectors are set again for each animation
// that has mainline keys.
struct SpriterReader {
  Skeleton2D& skeleton;
  // Multiplies sprite sizes and key positions. Angles, scale factors and pivots are left as they
  // are, since they do not measure length.
  float scale;
  // Each image path loaded once, its image shared by every file that names it.
  std::unordered_map<std::string, cImage*> images{};
  // Borrowed from the JSON tree, so it is valid only while LoadFromSpriter keeps that tree.
  // ReadAnimation sets it before any method that looks up a timeline is called.
  const JSONArray* timelines = nullptr;  // of the animation being read
  // The animation's bone and slot sets by timeline ID (the first set of each), as positions.
  std::vector<int32_t> boneSets{}, slotSets{};
  // Per bone: its parent in the mainline key being read (-1 outside it), and the walk that last
  // reached it while the key was checked for loops.
  std::vector<int32_t> keyParents{};
  std::vector<uint32_t> walks{};
  // Grows across all keys of an animation, so marks left in walks by an earlier key are smaller
  // than those of the current one and need no clearing. IndexTimelines resets both together.
  uint32_t walkCount = 0;
  // Not reset between keys or animations, which limits the loop warning to one per load.
  bool loopReported = false;
  std::vector<Anim2DBone*> keySets{};  // the bone sets of the mainline key being read

  bool ReadFolders(const JSONObject* root, const ZYRString& prefix);
  bool ReadFile(const JSONElement* element, const ZYRString& prefix, Skeleton2DFile& file);
  bool ReadBones(const JSONObject* entity);
  bool CheckFirstAnimation(const JSONArray* animations);
  bool ReadAnimation(const JSONElement* element, Animation2D& animation);
  bool ReadBoneSets(const JSONObject* key0, Animation2D& animation);
  bool ReadSlotSets(const JSONObject* key0, Animation2D& animation);
  const JSONArray* TimelineKeys(int32_t id);
  bool ReadBoneTimeline(Anim2DBone& set, float duration, Curve2D fallback);
  bool ReadSlotTimeline(Anim2DSlot& set, float duration, Curve2D fallback);
  bool ReadMainline(const JSONArray* keys, Animation2D& animation);
  bool ReadMainlineKey(const JSONObject* key, int32_t j, float time, uint32_t capacity, Animation2D& animation,
                       int32_t* slotKeys, int32_t* boneKeys);
  Bone2D* ParentOf(const JSONObject* ref, const JSONArray* boneRefs);
  void IndexTimelines(const Animation2D& animation);
  void CutParentLoops(const std::vector<Anim2DBone*>& sets);
};

// Whether a list of keys ending at lastTime (ms) gets a closing key at the animation's end.
bool NeedsClosingKey(float duration, float lastTime) { return duration * 1000 > lastTime + 25; }

// Folders and files are stored in JSON order with none left out, because slot timelines name a
// picture by folder position and file position. Skipping a bad entry would shift every later
// index, so a bad entry ends the load instead.
bool SpriterReader::ReadFolders(const JSONObject* root, const ZYRString& prefix) {
  const JSONArray* folders = ArrayMember(root, "folder");
  if (!folders) return FailSpriter("folder element is missing or is not an array");
  if (folders->m_iNumElements == 0) return FailSpriter("no sprite folders found");
  for (uint32_t f = 0; f < folders->m_iNumElements; ++f) {
    Skeleton2DFolder* folder = new Skeleton2DFolder;
    // Added to the skeleton before its contents are checked, so an early return does not lose the
    // pointer. The file below is handled in the same way.
    skeleton.m_folders.Add(folder);
    const JSONArray* files = ArrayMember(AsObject(folders->m_pElements[f]), "file");
    if (!files) return FailSpriter("folder is not an object or has no file array");
    for (uint32_t i = 0; i < files->m_iNumElements; ++i) {
      Skeleton2DFile* file = new Skeleton2DFile;
      folder->m_files.Add(file);
      if (!ReadFile(files->m_pElements[i], prefix, *file)) return false;
    }
  }
  return true;
}

// Creates the first sprite of a file, hidden, with its image, size and pivot. The sprite joins the
// skeleton's list before anything after it can fail. A file without a string name still gets a
// sprite, only without an image, and keeps its place in the folder.
bool SpriterReader::ReadFile(const JSONElement* element, const ZYRString& prefix, Skeleton2DFile& file) {
  const JSONObject* data = AsObject(element);
  if (!data) return FailSpriter("files is not a JSON object");
  cSprite* sprite = new cSprite();
  sprite->SetVisible(false);
  sprite->SetTransparency(1);
  skeleton.m_sprites.Add(sprite);
  if (const JSONString* name = StringMember(data, "name")) {
    // Names are relative to the skeleton's folder: a "raw:" name would reach any file at all.
    const char* text = name->m_sValue.GetStr();
    ZYRString path(prefix);
    path.Append(text);
    // The key is the whole path with its prefix, so two files naming the same image share one
    // cImage. Only images that loaded enter the map, as a failed load ends the reading.
    auto loaded = images.find(path.GetStr());
    if (loaded == images.end()) {
      auto image = std::make_unique<cImage>();
      // The test looks at the name as written in the JSON, not at the path, because the prefix
      // would hide a leading "raw:". It comes first so that Load is not called for such a name. On
      // failure the unique_ptr frees the image.
      if (std::strncmp(text, "raw:", 4) == 0 || !image->Load(path, false)) {
        ZYRString message;
        message.Format("image %s failed to load", text);
        return FailSpriter(message.GetStr());
      }
      loaded = images.emplace(path.GetStr(), image.get()).first;
      // The skeleton's list receives the pointer here, and the map goes on holding a plain
      // borrowed copy of it.
      skeleton.m_images.Add(image.release());
    }
    sprite->SetImage(loaded->second, false);
  }
  const JSONNumber* width = NumberMember(data, "width");
  const JSONNumber* height = NumberMember(data, "height");
  // The size is set only when both numbers are present. With just one of them the sprite keeps the
  // size it already has.
  if (width && height) sprite->SetSize(width->m_fValue * scale, height->m_fValue * scale, true);
  file.m_fPivotX = FloatMember(data, "pivot_x", 0);
  // The vertical pivot is turned upside down, in line with the negated y of the key transforms.
  // The default 1 becomes 0, and 0.25 becomes 0.75. The stored value is the flipped one, so users
  // of m_fPivotY must not flip it again.
  file.m_fPivotY = 1 - FloatMember(data, "pivot_y", 1);
  // The pivot is a fraction of the sprite, so the offset needs the final width and height and has
  // to follow SetImage and SetSize.
  sprite->SetOffset(sprite->GetWidth() * file.m_fPivotX, sprite->GetHeight() * file.m_fPivotY);
  // Slot sets number their slots from 0, so -1 matches none of them and the sprite starts out
  // belonging to no slot.
  file.AddSprite(sprite, -1);
  return true;
}

// Makes one bone for each obj_info entry plus a root bone at the end. Entries that are not bones
// leave an unused element behind, so that a timeline's "obj" number can index m_pBones directly.
// Three entries give four bones: 0 to 2 follow obj_info and 3 is the root.
bool SpriterReader::ReadBones(const JSONObject* entity) {
  const JSONArray* info = ArrayMember(entity, "obj_info");
  if (!info) return FailSpriter("JSON entity obj_info is missing or not an array");
  if (info->m_iNumElements == 0) return FailSpriter("no bones found");
  const uint32_t count = info->m_iNumElements + 1;
  skeleton.m_iNumBones = count;
  skeleton.m_pBones = new Bone2D[count];
  // Done for the whole array first, so that elements skipped below and those not reached after an
  // error also have their skeleton set.
  for (uint32_t i = 0; i < count; ++i) skeleton.m_pBones[i].m_pSkeleton = &skeleton;
  Bone2D& root = skeleton.m_pBones[count - 1];
  root.m_sName.SetStr("ZYRRoot");
  root.m_fLength = 200;
  // The root bone alone follows the skeleton. The other bones get only the sprite scaling flag.
  root.m_iFlags |= Bone2D::kFollowsSkeleton | Bone2D::kScaleAlongSprite;
  for (uint32_t i = 0; i < info->m_iNumElements; ++i) {
    const JSONObject* data = AsObject(info->m_pElements[i]);
    if (!data) return FailSpriter("bone is not an object");
    if (data->m_iNumPairs == 0) return FailSpriter("bone has no elements");
    // Skips the entry but not its index, which keeps later bones at their obj_info positions.
    if (!IsWord(StringMember(data, "type"), "bone")) continue;
    const JSONElement* name = Member(data, "name");
    if (!name) return FailSpriter("bone has no name");
    if (!AsString(name)) return FailSpriter("bone name is not a string");
    Bone2D& bone = skeleton.m_pBones[i];
    bone.m_sName.SetStr(AsString(name)->m_sValue);
    bone.m_fLength = 200;
    bone.m_iFlags |= Bone2D::kScaleAlongSprite;
  }
  return true;
}

// Checks the structure of animation 0 before any animation is read, and stores its name. It asks
// for more than ReadAnimation does: an empty mainline key array is an error here, but accepted for
// later animations. The count check must come first, because m_pAnimations is not allocated for an
// empty array.
bool SpriterReader::CheckFirstAnimation(const JSONArray* animations) {
  if (animations->m_iNumElements == 0) return FailSpriter("no animations found");
  const JSONObject* first = AsObject(animations->m_pElements[0]);
  if (!first) return FailSpriter("animation is not a JSON object");
  if (first->m_iNumPairs == 0) return FailSpriter("animation has no elements");
  const JSONString* name = StringMember(first, "name");
  if (!name) return FailSpriter("animation 0 has no name");
  skeleton.m_pAnimations[0].m_sName.SetStr(name->m_sValue);
  const JSONObject* mainline = ObjectMember(first, "mainline");
  if (!mainline) return FailSpriter("animation 0 has no mainline object");
  if (mainline->m_iNumPairs == 0) return FailSpriter("animation mainline has no elements");
  const JSONArray* timeline = ArrayMember(first, "timeline");
  if (!timeline) return FailSpriter("animation 0 has no timeline array");
  if (timeline->m_iNumElements == 0) return FailSpriter("animation timeline has no elements");
  const JSONArray* keys = ArrayMember(mainline, "key");
  if (!keys) return FailSpriter("animation mainline has no key array");
  if (keys->m_iNumElements == 0) return FailSpriter("animation mainline key array has no elements");
  const JSONObject* key0 = AsObject(keys->m_pElements[0]);
  if (!key0) return FailSpriter("mainline key is not an object");
  const JSONArray* boneRefs = ArrayMember(key0, "bone_ref");
  if (!boneRefs) return FailSpriter("mainline key bone_ref is not an array");
  if (boneRefs->m_iNumElements == 0) return FailSpriter("bone_ref keys has no elements");
  if (boneRefs->m_iNumElements > skeleton.m_iNumBones)
    return FailSpriter("animation contains more bone references than there are bones");
  return true;
}

// Reads one animation in a fixed order. Mainline key 0 decides which bone and slot sets exist,
// each set then reads its own timeline, and ReadMainline last adds parents and draw order to those
// sets. A bone or object that first appears in a later mainline key has no set and is passed over.
bool SpriterReader::ReadAnimation(const JSONElement* element, Animation2D& animation) {
  // Called before the sets are read, and so before ReadSlotTimeline asks the files for this
  // animation's sprites.
  skeleton.ReleaseFileSprites();
  const JSONObject* data = AsObject(element);
  if (!data) return FailSpriter("animation entry is not an object");
  if (const JSONString* name = StringMember(data, "name")) animation.m_sName.SetStr(name->m_sValue);
  const JSONNumber* length = NumberMember(data, "length");
  if (!length) return FailSpriter("animation entry does not have a length");
  // Lengths and key times are milliseconds in the JSON and seconds in the animation, so a length
  // of 1500 becomes 1.5.
  animation.m_fDuration = length->m_fValue / 1000;
  const JSONObject* mainline = ObjectMember(data, "mainline");
  if (!mainline) return FailSpriter("animation entry does not have a mainline or the mainline is not an object");
  const JSONArray* keys = ArrayMember(mainline, "key");
  if (!keys) return FailSpriter("animation mainline does not contain any keys or the keys are not an array");
  // An animation without mainline keys is accepted with its name and duration but no sets. This
  // must return before key 0 is read below.
  if (keys->m_iNumElements == 0) return true;
  timelines = ArrayMember(data, "timeline");
  if (!timelines) return FailSpriter("animation entry does not have a timeline or the timeline is not an array");
  const JSONObject* key0 = AsObject(keys->m_pElements[0]);
  if (!key0) return FailSpriter("mainline key is not an object");
  Curve2D fallback = Curve2D::kLinear;
  // The curve type of mainline key 0 becomes the default for timeline keys that have no curve_type
  // of their own. If key 0 has none either, the default is linear.
  if (!ReadCurveType(key0, Curve2D::kLinear, fallback)) return false;
  if (!ReadBoneSets(key0, animation) || !ReadSlotSets(key0, animation)) return false;
  for (uint32_t i = 0; i < animation.m_iNumBones; ++i)
    if (!ReadBoneTimeline(animation.m_pBones[i], animation.m_fDuration, fallback)) return false;
  for (uint32_t i = 0; i < animation.m_iNumSlots; ++i)
    if (!ReadSlotTimeline(animation.m_pSlots[i], animation.m_fDuration, fallback)) return false;
  return ReadMainline(keys, animation);
}

// Creates one bone set for each bone_ref of key 0, following two links: the reference names a
// timeline by position, and that timeline's "obj" names the bone. A reference with timeline 4,
// where timeline 4 has obj 2, gives a set for m_pBones[2].
bool SpriterReader::ReadBoneSets(const JSONObject* key0, Animation2D& animation) {
  const JSONArray* refs = ArrayMember(key0, "bone_ref");
  if (!refs) return FailSpriter("mainline key bone_ref is not an array");
  if (refs->m_iNumElements > skeleton.m_iNumBones)
    return FailSpriter(
        "animation mainline contains more bone references than there are bones. Make sure your heirarchy "
        "contains the same structure across all animations, use the alpha setting to hide items rather than "
        "removing them from the heirarchy");
  animation.m_iNumBones = refs->m_iNumElements;
  animation.m_pBones = new Anim2DBone[refs->m_iNumElements];
  for (uint32_t i = 0; i < refs->m_iNumElements; ++i) {
    const JSONNumber* id = NumberMember(AsObject(refs->m_pElements[i]), "timeline");
    if (!id) return FailSpriter("bone_ref does not have a timeline ID");
    // With four bones, obj 2 is the highest accepted value, since 2 + 1 is below 4. Obj 3 would be
    // the root bone and is refused, so no set ever animates the root or gives it a parent.
    const JSONNumber* obj = NumberMember(AsObject(timelines->GetElement(id->m_iValue)), "obj");
    if (!obj) return FailSpriter("bone_ref timeline does not have a bone object");
    // The root bone is the loader's own; obj_info indices stop before it.
    if (obj->m_iValue < 0 || uint32_t(obj->m_iValue) + 1 >= skeleton.m_iNumBones)
      return FailSpriter("bone_ref timeline bone object is out of range");
    Anim2DBone& set = animation.m_pBones[i];
    set.m_iTimelineID = id->m_iValue;
    set.m_iBoneIndex = obj->m_iValue;
    set.m_sName.SetStr(skeleton.m_pBones[obj->m_iValue].m_sName);
  }
  return true;
}

// Creates one slot set for each object_ref of key 0, with its position there as the slot index.
// The skeleton's slots are shared by all animations and only added to: after animations with 3 and
// then 5 references there are 5 slots, two of them added by the second.
bool SpriterReader::ReadSlotSets(const JSONObject* key0, Animation2D& animation) {
  const JSONArray* refs = ArrayMember(key0, "object_ref");
  if (!refs) return FailSpriter("mainline key object_ref is not an array");
  while (skeleton.m_slots.GetCount() < refs->m_iNumElements) skeleton.m_slots.Add(new Slot2D(&skeleton));
  animation.m_iNumSlots = refs->m_iNumElements;
  animation.m_pSlots = new Anim2DSlot[refs->m_iNumElements];
  for (uint32_t i = 0; i < refs->m_iNumElements; ++i) {
    const JSONElement* timeline = Member(AsObject(refs->m_pElements[i]), "timeline");
    if (!timeline) return FailSpriter("object_ref does not have a timeline ID");
    // Unlike in a bone_ref, where the timeline ID is a number, it has to be a JSON string here and
    // is converted below.
    if (!AsString(timeline)) return FailSpriter("object_ref timeline is not a string");
    Anim2DSlot& set = animation.m_pSlots[i];
    set.m_iTimelineID = AsString(timeline)->m_sValue.ToInt();
    set.m_iSlotIndex = int32_t(i);
    // The name is optional. A timeline that cannot be found is not reported here but by
    // TimelineKeys, when the set's keys are read.
    if (const JSONString* name = StringMember(AsObject(timelines->GetElement(set.m_iTimelineID)), "name"))
      set.m_sName.SetStr(name->m_sValue);
  }
  return true;
}

// The keys of a timeline the mainline uses: at least one, or a report.
const JSONArray* SpriterReader::TimelineKeys(int32_t id) {
  const JSONObject* timeline = AsObject(timelines->GetElement(id));
  if (!timeline) {
    FailSpriter("timeline index is out of range or the timeline is not an object");
    return nullptr;
  }
  const JSONArray* keys = ArrayMember(timeline, "key");
  if (!keys || keys->m_iNumElements == 0) FailSpriter("timeline has no key array or the array is empty");
  return keys && keys->m_iNumElements ? keys : nullptr;
}

// The key's curve class and, for bezier, its four control values; false when reported.
bool ReadKeyCurve(const JSONObject* key, Curve2D fallback, Curve2D& kind, Anim2DCurve& curve) {
  if (!ReadCurveType(key, fallback, kind)) return false;
  // For other curve types curve is left untouched, so its values mean something only when kind is
  // kCurved. A key that gets bezier from the fallback still needs its own c1 to c4.
  if (kind != Curve2D::kCurved) return true;
  const JSONNumber* c[4] = {NumberMember(key, "c1"), NumberMember(key, "c2"), NumberMember(key, "c3"),
                            NumberMember(key, "c4")};
  if (!c[0] || !c[1] || !c[2] || !c[3]) return FailSpriter("bezier curve is missing some values");
  curve = {c[0]->m_fValue, c[1]->m_fValue, c[2]->m_fValue, c[3]->m_fValue};
  return true;
}

// Reads every key of a timeline in order, then key 0 again as the closing key when the last key
// stops short of the end; read(key, time in seconds) appends that key's frames.
template <class Read>
bool ForEachTimelineKey(const JSONArray* keys, float duration, Read read) {
  for (uint32_t k = 0; k < keys->m_iNumElements; ++k) {
    const JSONObject* key = AsObject(keys->m_pElements[k]);
    if (!key) return FailSpriter("timeline key is not an object");
    if (!read(key, KeyTime(key) / 1000)) return false;
  }
  // The comparison is in milliseconds with a tolerance of 25. In a one second animation, a last
  // key at 960 gets a closing key, since 1000 is above 985, while a last key at 980 does not,
  // since 1000 is below 1005.
  if (!NeedsClosingKey(duration, KeyTime(keys->m_pElements[keys->m_iNumElements - 1]))) return true;
  // Key 0's own time is replaced by the duration, so the animation ends in the pose it started
  // from. The key is known to be an object, because the loop has already read it. This adds at
  // most one call, which is why the callers reserve one frame more than there are keys.
  return read(AsObject(keys->m_pElements[0]), duration);
}

// The transform of a timeline key: position, rotation and scale in the skeleton's units.
struct Transform2D {
  float x, y, angle, scaleX, scaleY;
};
// Used for bones and objects alike. The y position and the angle change sign, and only the
// position is scaled: with a scale of 2, y 50 becomes -100 and angle 30 becomes -30. Absent scale
// factors are 1, so a key without them leaves the size alone.
Transform2D ReadTransform(const JSONObject* data, float scale) {
  return {FloatMember(data, "x", 0) * scale, -(FloatMember(data, "y", 0) * scale), -FloatMember(data, "angle", 0),
          FloatMember(data, "scale_x", 1), FloatMember(data, "scale_y", 1)};
}

// Fills the position, rotation and scale lists of a bone set in step: each key adds one frame to
// each list, all with the same time. The set's parents come later, from the mainline.
bool SpriterReader::ReadBoneTimeline(Anim2DBone& set, float duration, Curve2D fallback) {
  const JSONArray* keys = TimelineKeys(set.m_iTimelineID);
  if (!keys) return false;
  const uint32_t count = keys->m_iNumElements + 1;  // room for a closing key
  StartKeyFrames(set.m_positions, count);
  StartKeyFrames(set.m_rotations, count);
  StartKeyFrames(set.m_scales, count);
  return ForEachTimelineKey(keys, duration, [&](const JSONObject* key, float time) {
    const JSONObject* bone = ObjectMember(key, "bone");
    if (!bone) return FailSpriter("bone timeline does not have a bone key");
    Curve2D kind;
    Anim2DCurve curve;
    // Everything that can fail is read before the first frame is allocated, so an error cannot
    // strand a frame that is in no list yet.
    if (!ReadKeyCurve(key, fallback, kind, curve)) return false;
    const Transform2D t = ReadTransform(bone, scale);
    // The curve kind picks the frame class, so it has to be known before the frame is made. The
    // same kind and control values serve all three channels.
    Anim2DKeyFramePosition* position = NewXY<Anim2DPositionFamily>(kind, curve);
    Anim2DKeyFrameRotation* rotation = NewRotation(kind, curve);
    Anim2DKeyFrameScale* scaling = NewXY<Anim2DScaleFamily>(kind, curve);
    position->m_fTime = rotation->m_fTime = scaling->m_fTime = time;
    position->m_fX = t.x;
    position->m_fY = t.y;
    rotation->m_fAngle = t.angle;
    scaling->m_fX = t.scaleX;
    scaling->m_fY = t.scaleY;
    AppendKeyFrame(set.m_positions, position);
    AppendKeyFrame(set.m_rotations, rotation);
    AppendKeyFrame(set.m_scales, scaling);
    return true;
  });
}

// Fills six lists of a slot set, one frame per key in each. The bone the slot hangs from and its
// draw order are not part of the timeline and are added by ReadMainlineKey.
bool SpriterReader::ReadSlotTimeline(Anim2DSlot& set, float duration, Curve2D fallback) {
  const JSONArray* keys = TimelineKeys(set.m_iTimelineID);
  if (!keys) return false;
  const uint32_t count = keys->m_iNumElements + 1;
  StartKeyFrames(set.m_attachments, count);
  StartKeyFrames(set.m_colors, count);
  StartKeyFrames(set.m_positions, count);
  StartKeyFrames(set.m_rotations, count);
  StartKeyFrames(set.m_scales, count);
  StartKeyFrames(set.m_offsets, count);
  return ForEachTimelineKey(keys, duration, [&](const JSONObject* key, float time) {
    const JSONObject* object = ObjectMember(key, "object");
    if (!object) return FailSpriter("slot timeline does not have an object key");
    Curve2D kind;
    Anim2DCurve curve;
    if (!ReadKeyCurve(key, fallback, kind, curve)) return false;
    // An absent folder or file gives -1, which is no error: the key then gets an attachment with a
    // null sprite and the pivot defaults of 0.
    const int32_t folderIndex = Round(FloatMember(object, "folder", -1));
    const int32_t fileIndex = Round(FloatMember(object, "file", -1));
    cSprite* sprite = nullptr;
    float pivotX = 0, pivotY = 0;
    if (folderIndex >= 0 && fileIndex >= 0) {
      const Skeleton2DFolder* folder = skeleton.m_folders.GetItem(uint32_t(folderIndex));
      Skeleton2DFile* file = folder ? folder->m_files.GetItem(uint32_t(fileIndex)) : nullptr;
      if (!file) return FailSpriter("slot timeline folder or file index is out of range");
      int created = 0;
      // The file hands out a sprite for this slot index and sets created when it had to make a new
      // one. Only a new sprite is added to the skeleton's list, as adding one found again would
      // list it twice.
      sprite = file->GetSprite(set.m_iSlotIndex, created);
      if (created) skeleton.m_sprites.Add(sprite);
      pivotX = file->m_fPivotX;
      pivotY = file->m_fPivotY;
    }
    // The attachment takes no curve, because one sprite cannot be blended into another. The
    // channels below do use the key's curve.
    Anim2DKeyFrameSprite* attachment = new Anim2DKeyFrameSprite;
    attachment->m_fTime = time;
    attachment->m_pSprite = sprite;
    AppendKeyFrame(set.m_attachments, attachment);

    // Alpha runs from 0 to 1 in the JSON, so 0.2 becomes 51. A value of 1.2 gives 306 and is
    // clamped to 255 below, since the cast to eight bits would otherwise wrap it to 50.
    const int32_t alpha = Round(FloatMember(object, "a", 1) * 255);
    Anim2DKeyFrameColor* color = NewColor(kind, curve);
    color->m_fTime = time;
    color->m_iRed = color->m_iGreen = color->m_iBlue = 255;
    color->m_iAlpha = uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    AppendKeyFrame(set.m_colors, color);

    const Transform2D t = ReadTransform(object, scale);
    Anim2DKeyFramePosition* position = NewXY<Anim2DPositionFamily>(kind, curve);
    Anim2DKeyFrameRotation* rotation = NewRotation(kind, curve);
    Anim2DKeyFrameScale* scaling = NewXY<Anim2DScaleFamily>(kind, curve);
    Anim2DKeyFrameOffset* offset = NewXY<Anim2DOffsetFamily>(kind, curve);
    position->m_fTime = rotation->m_fTime = scaling->m_fTime = offset->m_fTime = time;
    position->m_fX = t.x;
    position->m_fY = t.y;
    rotation->m_fAngle = t.angle;
    scaling->m_fX = t.scaleX;
    scaling->m_fY = t.scaleY;
    offset->m_fX = FloatMember(object, "pivot_x", pivotX);
    const JSONNumber* pivotYValue = NumberMember(object, "pivot_y");
    // Only a pivot_y given by the key is flipped here. The file's value was flipped in ReadFile,
    // and doing it twice would turn 0.75 back into 0.25.
    offset->m_fY = pivotYValue ? 1 - pivotYValue->m_fValue : pivotY;
    AppendKeyFrame(set.m_positions, position);
    AppendKeyFrame(set.m_rotations, rotation);
    AppendKeyFrame(set.m_scales, scaling);
    AppendKeyFrame(set.m_offsets, offset);
    return true;
  });
}

// The bone a reference hangs from: its "parent" names a bone_ref of the same key, whose timeline
// names the bone; the root bone when any link is missing.
Bone2D* SpriterReader::ParentOf(const JSONObject* ref, const JSONArray* boneRefs) {
  Bone2D* root = &skeleton.m_pBones[skeleton.m_iNumBones - 1];
  const JSONNumber* parent = NumberMember(ref, "parent");
  if (!parent) return root;
  // "parent" is a position in this key's bone_ref array, not a bone index. With parent 1, if
  // bone_ref 1 has timeline 6 and timeline 6 has obj 3, the result is bone 3. The same number may
  // mean another bone in another key, so boneRefs must come from the key that holds ref.
  const JSONNumber* id = NumberMember(AsObject(boneRefs->GetElement(parent->m_iValue)), "timeline");
  const JSONNumber* obj = id ? NumberMember(AsObject(timelines->GetElement(id->m_iValue)), "obj") : nullptr;
  if (!obj || obj->m_iValue < 0 || uint32_t(obj->m_iValue) + 1 >= skeleton.m_iNumBones) return root;
  return &skeleton.m_pBones[obj->m_iValue];
}

// Sets by timeline ID, the first set of each: a set's timeline ID is a position in the timeline
// array, which its timeline was read from.
template <class Set>
void IndexSets(const Set* sets, uint32_t count, uint32_t timelines, std::vector<int32_t>& index) {
  index.assign(timelines, -1);
  // Runs backwards so that the lowest position is written last and wins. If sets 0 and 2 both use
  // timeline 5, index 5 first becomes 2 and then 0. The unsigned cast turns a negative ID into a
  // huge number, which the bounds test drops.
  for (uint32_t i = count; i-- > 0;)
    if (uint32_t(sets[i].m_iTimelineID) < timelines) index[uint32_t(sets[i].m_iTimelineID)] = int32_t(i);
}

void SpriterReader::IndexTimelines(const Animation2D& animation) {
  IndexSets(animation.m_pBones, animation.m_iNumBones, timelines->m_iNumElements, boneSets);
  IndexSets(animation.m_pSlots, animation.m_iNumSlots, timelines->m_iNumElements, slotSets);
  // Every bone must start at -1, which ends a walk in CutParentLoops. The root bone's entry stays
  // -1 for good, because no bone set has the root's index.
  keyParents.assign(skeleton.m_iNumBones, -1);
  walks.assign(skeleton.m_iNumBones, 0);
  walkCount = 0;
}

// The position of a set by timeline ID, or -1.
int32_t SetOf(const std::vector<int32_t>& sets, int32_t timelineID) {
  return timelineID >= 0 && uint32_t(timelineID) < sets.size() ? sets[uint32_t(timelineID)] : -1;
}

// Parent and draw-order key frames. Each set's lists are appended in key order and hold only the
// keys in which its bone or object appears; a set named twice in one key keeps the later entry.
bool SpriterReader::ReadMainline(const JSONArray* keys, Animation2D& animation) {
  IndexTimelines(animation);
  const uint32_t count = keys->m_iNumElements;
  // Decided from the mainline's own last key, so the mainline may get a closing key where a
  // timeline does not, and the reverse.
  const bool closing = NeedsClosingKey(animation.m_fDuration, KeyTime(keys->m_pElements[count - 1]));
  // KeyRecord keeps at most one record per set and key, so this is the most that any of the lists
  // can receive.
  const uint32_t capacity = count + (closing ? 1 : 0);
  // The last key that wrote each set, to keep one entry per key.
  std::unique_ptr<int32_t[]> slotKeys(new int32_t[animation.m_iNumSlots + 1]);
  std::unique_ptr<int32_t[]> boneKeys(new int32_t[animation.m_iNumBones + 1]);
  for (uint32_t i = 0; i < animation.m_iNumSlots; ++i) slotKeys[i] = -1;
  for (uint32_t i = 0; i < animation.m_iNumBones; ++i) boneKeys[i] = -1;
  for (uint32_t j = 0; j < count; ++j) {
    const JSONObject* key = AsObject(keys->m_pElements[j]);
    if (!ReadMainlineKey(key, int32_t(j), KeyTime(key) / 1000, capacity, animation, slotKeys.get(), boneKeys.get()))
      return false;
  }
  if (!closing) return true;
  // The closing key repeats key 0 under the number count, which no real key has. Under number 0, a
  // set last written by key 0 would have that record replaced instead of getting a second one at
  // the end.
  return ReadMainlineKey(AsObject(keys->m_pElements[0]), int32_t(count), animation.m_fDuration, capacity, animation,
                         slotKeys.get(), boneKeys.get());
}

// Appends to list a new record for key j, or replaces the one key j appended before.
template <class K>
K* KeyRecord(Anim2DKeyFrameList<K>& list, uint32_t capacity, int32_t& lastKey, int32_t j) {
  // The list is started on first use, so a set that appears in no usable key allocates nothing.
  if (list.m_iCount == 0 && !list.m_pFrames) StartKeyFrames(list, capacity);
  K* record = new K;
  // Reads lastKey but does not update it. The caller does that once it has written all lists that
  // share the value.
  if (lastKey == j) {
    delete list.m_pFrames[list.m_iCount - 1];
    list.m_pFrames[list.m_iCount - 1] = record;
  } else {
    AppendKeyFrame(list, record);
  }
  return record;
}

bool SpriterReader::ReadMainlineKey(const JSONObject* key, int32_t j, float time, uint32_t capacity,
                                    Animation2D& animation, int32_t* slotKeys, int32_t* boneKeys) {
  const JSONArray* objectRefs = ArrayMember(key, "object_ref");
  const JSONArray* boneRefs = ArrayMember(key, "bone_ref");
  // A key without both arrays adds no records and is not an error. This also covers a mainline
  // entry that is not an object.
  if (!objectRefs || !boneRefs) return true;
  for (uint32_t z = 0; z < objectRefs->m_iNumElements; ++z) {
    const JSONObject* ref = AsObject(objectRefs->m_pElements[z]);
    const JSONElement* timeline = Member(ref, "timeline");
    if (!timeline) return FailSpriter("object_ref does not have a timeline ID");
    if (!AsString(timeline)) return FailSpriter("object_ref timeline is not a string");
    const int32_t position = SetOf(slotSets, AsString(timeline)->m_sValue.ToInt());
    if (position < 0) continue;
    Anim2DSlot* set = &animation.m_pSlots[position];
    int32_t& lastKey = slotKeys[position];
    Anim2DKeyFrameBone* bone = KeyRecord(set->m_bones, capacity, lastKey, j);
    Anim2DKeyFrameZOrder* order = KeyRecord(set->m_drawOrders, capacity, lastKey, j);
    // Set only after both lists have their record. Were it set between the two calls, the draw
    // order call would take key j as already written and overwrite the record of an earlier key.
    lastKey = j;
    bone->m_fTime = order->m_fTime = time;
    bone->m_pBone = ParentOf(ref, boneRefs);
    // The draw order is the position in the key's object_ref array. References skipped above still
    // count, so the numbers may have gaps.
    order->m_iZOrder = int32_t(z);
  }
  // The key's parents first, so that a loop among them is cut before any is written.
  keySets.clear();
  for (uint32_t b = 0; b < boneRefs->m_iNumElements; ++b) {
    const JSONObject* ref = AsObject(boneRefs->m_pElements[b]);
    const JSONNumber* id = NumberMember(ref, "timeline");
    if (!id) return FailSpriter("bone_ref does not have a timeline ID");
    const int32_t position = SetOf(boneSets, id->m_iValue);
    if (position < 0) continue;
    Anim2DBone* set = &animation.m_pBones[position];
    // ParentOf always returns an element of m_pBones, so the pointer difference is a valid bone
    // index. A bone without a parent gets the root's index rather than -1, which is left to mean
    // that the bone is not in this key.
    keyParents[uint32_t(set->m_iBoneIndex)] = int32_t(ParentOf(ref, boneRefs) - skeleton.m_pBones);
    keySets.push_back(set);
  }
  CutParentLoops(keySets);
  // A set named twice in the key is in the list twice. The second pass replaces the record of the
  // first, and both read the same final parent, that of the later reference.
  for (Anim2DBone* set : keySets) {
    int32_t& lastKey = boneKeys[set - animation.m_pBones];
    Anim2DKeyFrameBone* parent = KeyRecord(set->m_parents, capacity, lastKey, j);
    lastKey = j;
    parent->m_fTime = time;
    parent->m_pBone = &skeleton.m_pBones[keyParents[uint32_t(set->m_iBoneIndex)]];
  }
  // Clears just the entries this key wrote, so the next key starts with all parents at -1 and does
  // not follow links left over from this one.
  for (const Anim2DBone* set : keySets) keyParents[uint32_t(set->m_iBoneIndex)] = -1;
  return true;
}

// A bone that is its own ancestor in a key would compound its transform without end: the link
// that closes each loop is cut, and the bone hangs from the root bone, as one without a parent
// does. Each bone of the key is walked up once, in linear time over the key.
void SpriterReader::CutParentLoops(const std::vector<Anim2DBone*>& sets) {
  const int32_t root = int32_t(skeleton.m_iNumBones - 1);
  // Marks below this number come from earlier keys and count as not visited. If a key used walks 1
  // to 3, the next one starts at 4 and needs no clearing of walks.
  const uint32_t firstWalk = walkCount + 1;
  for (const Anim2DBone* set : sets) {
    const uint32_t walk = ++walkCount;
    int32_t last = -1;
    int32_t bone = set->m_iBoneIndex;
    while (bone >= 0 && walks[uint32_t(bone)] < firstWalk) {
      walks[uint32_t(bone)] = walk;
      last = bone;
      bone = keyParents[uint32_t(bone)];
    }
    // A walk that stops on its very first bone leaves last at -1, but that bone then carries
    // another walk's mark, so it leaves here and -1 is never used as an index.
    if (bone < 0 || walks[uint32_t(bone)] != walk) continue;  // ended at the top, or on a bone walked before
    keyParents[uint32_t(last)] = root;
    if (!loopReported)
      Warning("Spriter skeleton has a bone that is its own ancestor, ZYR will hang it from the root bone");
    loopReported = true;
  }
}

}  // namespace

// Runs the reader's steps in order and stops at the first that fails. What was read until then
// stays in the skeleton, and the caller gets no return value to tell the two outcomes apart.
void Skeleton2D::LoadFromSpriter(const char* file, float scale) {
  m_iSourceFormat = kSpriter;
  ZYRString path(file);
  path.Replace('\\', '/');
  ZYRString prefix;
  const char* text = path.GetStr();
  const char* slash = std::strrchr(text, '/');
  // The prefix keeps its final slash so that image names can be appended directly:
  // "art/hero/hero.scon" gives "art/hero/". Without a slash it stays empty and image names are
  // used as they stand.
  if (slash && slash > text) prefix.SetStrN(text, uint32_t(slash - text + 1));

  // Owns all JSON nodes that the reader points into, so it has to live until the last animation
  // has been read.
  std::unique_ptr<JSONElement> tree(JSONElement::LoadJSONFromFile(file));
  if (!tree) return;
  const JSONObject* root = AsObject(tree.get());
  if (!root) {
    FailSpriter("JSON root is not an object");
    return;
  }
  SpriterReader reader{*this, scale};
  if (!reader.ReadFolders(root, prefix)) return;
  const JSONArray* entities = ArrayMember(root, "entity");
  if (!entities) {
    FailSpriter("JSON entity is missing or not an array");
    return;
  }
  if (entities->m_iNumElements == 0) {
    FailSpriter("no entities found");
    return;
  }
  if (entities->m_iNumElements > 1)
    Warning("Spriter skeleton contains more than one entity, ZYR will only load the first entity");
  const JSONObject* entity = AsObject(entities->m_pElements[0]);
  if (!entity) {
    FailSpriter("entity 0 is not an object");
    return;
  }
  // Must come before the animations, whose range checks and parent lookups need the bone array and
  // its count.
  if (!reader.ReadBones(entity)) return;
  const JSONArray* animations = ArrayMember(entity, "animation");
  if (!animations) {
    FailSpriter("JSON entity has no animation data. Spriter stores its bone heirarchy in the animation data");
    return;
  }
  // Allocated before CheckFirstAnimation, which stores the name of animation 0. An empty array
  // allocates nothing and is reported by that check.
  if (animations->m_iNumElements) {
    m_iNumAnimations = animations->m_iNumElements;
    m_pAnimations = new Animation2D[animations->m_iNumElements];
  }
  if (!reader.CheckFirstAnimation(animations)) return;
  for (uint32_t i = 0; i < m_iNumAnimations; ++i)
    if (!reader.ReadAnimation(animations->m_pElements[i], m_pAnimations[i])) return;
  // Frees the JSON once nothing needs it. The reader's timeline pointer is dangling from here on,
  // so the reader must not be used again.
  tree.reset();
  // Animation 0 exists here, as CheckFirstAnimation refuses an empty list. The animation is chosen
  // by name, so an unnamed one is not applied.
  if (m_pAnimations[0].m_sName.GetLength() > 0) SetAnimationFrame(m_pAnimations[0].m_sName.GetStr(), 0, 0);
}

}  // namespace zyr
