// cSprite: the engine's 2D drawable. A rectangle placed by its offset point (the centre of rotation
// and scaling), rotated, tinted, textured by an image or an animation frame, drawn at an integer
// depth (greater is further back). Coordinates are virtual units, y down; angles are radians.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "core/csparsearray.h"
#include "renderstate.h"
#include "vertexlayout.h"
#include "core/zyrstring.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
struct b2ContactEdge;
struct b2Vec2;

namespace zyr {

class Bone2D;
class cFontImage;
class cImage;
class Skeleton2D;
struct ScreenView;
class ZYRShader;
class ZYRShaderConstantValue;
enum class WorldFit;
struct VirtualPoint;
struct RendererPipeline;
struct RendererBinding;

enum cSpriteFlag : uint32_t {
  kSpriteVisible = 0x1,
  kSpriteActive = 0x2,
  kSpriteWidthFromImage = 0x4,
  kSpriteHeightFromImage = 0x8,
  kSpriteScissor = 0x10,
  kSpriteRebuildLayout = 0x20,
  kSpriteColourChanged = 0x40,
  kSpriteOffsetSet = 0x80,
  kSpriteLoop = 0x100,
  kSpritePlaying = 0x200,
  kSpriteSharedImage = 0x400,
  kSpriteShaderSet = 0x800,
  kSpriteByCorner = 0x1000,
  kSpriteInWorld = 0x2000,
  kSpriteFlipH = 0x4000,
  kSpriteFlipV = 0x8000,
  kSpriteSnap = 0x10000,
  kSpriteTrackImages = 0x20000,
  kSpriteTransparencySet = 0x40000,
  kSpriteScissorPixels = 0x80000,
  kSpriteMayUpdate = 0x100000,  // counted in GetMayUpdateCount
  kSpriteUVAdjusted = 0x200000,  // custom UVs, a UV border, offset or scale
  kSpriteImageStages = 0x400000,  // images above stage 0
};

// One animation frame: its rectangle in its root texture's coordinates and its pixel size.
struct cSpriteFrame {
  float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
  int32_t width = 0, height = 0;
  cImage* image = nullptr;  // not owned
};

class alignas(64) cSprite {
 public:
  static constexpr float kMinSize = 0.00001f;
  static constexpr uint32_t kMaxUserValues = 128;
  static constexpr uint32_t kMaxImageStage = 7;
  static constexpr int kBatchFloats = 36;  // four vertices of x, y, z, r, g, b, a, u, v

  cSprite();
  explicit cSprite(cImage* image);
  explicit cSprite(const char* file);
  cSprite(const cSprite& other);  // the clone
  cSprite& operator=(const cSprite&) = delete;
  ~cSprite();

  // Images.
  void SetImage(cImage* image, bool updateShape = false);
  void SetImageForFrame(cImage* image, bool updateShape = false);
  void SetImageFromFile(const char* file, bool updateShape = false);
  void SetAdditionalImage(cImage* image, int stage);
  void SetImageTracking(int on);
  void ImageDeleted(cImage* image);
  static void RemoveImageFromAll(cImage* image);
  void RefreshImageFromID();
  bool HasAdditionalImages() const { return (m_iFlags & kSpriteImageStages) != 0; }
  // A TrueType glyph, held by use count: shown at its pixel size in virtual units times scale;
  // null shows no image at the minimum size.
  void SetFontImage(cFontImage* fontImage, float scale);
  cFontImage* GetFontImage() const { return m_pFontImage; }

  // Animation frames (csprite_frames.cpp).
  void AddAnimationFrame(cImage* image);
  void AppendFrames(cImage* image, int frameWidth, int frameHeight, int count);
  void SetAnimation(int frameWidth, int frameHeight, int count);
  void ClearAnimationFrames();
  void ReserveFrames(int count);
  void Play(float fps, bool loop, int from, int to);
  void Resume();
  void Stop() { m_iFlags &= ~kSpritePlaying; }
  void SetSpeed(float fps);
  void SetFrame(int frame);  // 1-based
  void UpdateAnimation(float seconds);
  int GetFrameCount() const { return m_iFrameCount; }
  int GetCurrentFrame() const { return m_iCurrentFrame; }  // 0-based
  const cSpriteFrame* GetFrame(int index) const {
    return index >= 0 && index < m_iFrameCount ? &m_pFrames[index] : nullptr;
  }
  bool GetPlaying() const { return (m_iFlags & kSpritePlaying) != 0; }
  float GetFramePeriod() const { return m_fFramePeriod; }

  // Transform (csprite_transform.cpp). Size and scale keep the top-left corner when the position
  // was last set by it, else the offset point.
  void SetPosition(float x, float y);  // top-left corner
  void SetX(float x);
  void SetY(float y);
  void SetPositionByOffset(float x, float y);
  void SetOffset(float x, float y);
  void SetAngle(float degrees);
  void SetAngleRad(float radians);
  void SetSize(float width, float height, bool updateShape = true);
  void SetScale(float sx, float sy);
  void SetScaleByOffset(float sx, float sy);
  void SetFlip(int horizontal, int vertical);
  void SetDepth(int depth);
  void SetZ(float z);
  void UpdateRadius();
  float GetWorldXFromPoint(float x, float y) const;
  float GetWorldYFromPoint(float x, float y) const;
  float GetXFromWorld(float x, float y) const;
  float GetYFromWorld(float x, float y) const;
  int GetPixelFromX(float x) const;
  int GetPixelFromY(float y) const;
  float GetXFromPixel(int pixel) const;
  float GetYFromPixel(int pixel) const;

  // Colour, transparency, clipping, UVs and shader (csprite_appearance.cpp).
  void SetColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void SetColorF(float red, float green, float blue, float alpha);
  void SetRed(uint32_t value);
  void SetGreen(uint32_t value);
  void SetBlue(uint32_t value);
  void SetAlpha(uint32_t value);
  void SetRedF(float value);
  void SetGreenF(float value);
  void SetBlueF(float value);
  void SetAlphaF(float value);
  void SetTransparency(int mode);
  void SetBlendModes(int source, int destination);
  void UpdateAutoTransparency();
  void SetScissor(float x1, float y1, float x2, float y2);
  void SetScissorPixels(int x, int y, int width, int height);
  void GetScissorPixels(int& x, int& y, int& width, int& height) const;
  void SetUV(float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4);
  void ResetUV() {
    m_bCustomUV = false;
    UVChanged();
  }
  void SetUVScale(float su, float sv);
  void SetUVBorder(float border) {
    m_fUVBorder = border;
    UVChanged();
  }
  void SetUVOffset(float u, float v) {
    m_fUVOffsetU = u;
    m_fUVOffsetV = v;
    UVChanged();
  }
  void SetShader(ZYRShader* shader);

  // Collision shapes (csprite_shapes.cpp), in physics units about the offset point. Shape index:
  // 0 the main shape, 1 to count the additional ones, -1 the main shape with the additional ones
  // removed first. Shape types: 0 none, 1 box, 2 circle, 3 traced polygon, 4 by coordinates.
  void SetShape(int type, int index);
  void SetShapeBox(float x1, float y1, float x2, float y2, float angle, int index);
  void SetShapeCircle(float x, float y, float radius, int index);
  void SetShapePolygon(int numPoints, int pointIndex, float x, float y, int index);
  void SetShapeChain(int numPoints, int pointIndex, int loop, float x, float y, int index);
  void AddShapeBox(float x1, float y1, float x2, float y2, float angle);
  void AddShapeCircle(float x, float y, float radius);
  void AddShapePolygon(int numPoints, int pointIndex, float x, float y);
  void AddShapeChain(int numPoints, int pointIndex, int loop, float x, float y);
  void ClearAdditionalShapes();
  void ReplaceShape(b2Shape* oldShape, b2Shape* newShape);
  int GetShapeNumVertices(int index) const;
  float GetShapeVertexX(int index, int vertex) const;
  float GetShapeVertexY(int index, int vertex) const;
  int GetShapeType() const { return m_iShapeType; }
  b2Shape* GetMainShape() const { return m_phyShape; }
  int GetNumAdditionalShapes() const { return m_iNumAdditionalShapes; }
  float GetPhysicsRadius() const { return m_fPhysicsRadius; }
  void UpdatePhysicsRadius();
  // How the shapes follow the size, the image, the scale and the flips.
  void ShapesFollowSize(bool rebuild);
  void ShapesFollowImage();
  void ScaleShapes(float fx, float fy);
  void FlipShapes(bool flipX, bool flipY);
  void ShapesChangedInPlace();
  void CloneShapesFrom(const cSprite& source);
  void DeleteShapes();

  // Hit tests (csprite_hittests.cpp), in world coordinates.
  bool GetHitTest(float x, float y);
  bool GetInBox(float x1, float y1, float x2, float y2);
  bool GetInCircle(float x, float y, float radius);
  bool GetCollision(cSprite* other);
  float GetDistance(cSprite* other);
  float GetDistancePoint1X() const { return m_fDistancePoints[0]; }
  float GetDistancePoint1Y() const { return m_fDistancePoints[1]; }
  float GetDistancePoint2X() const { return m_fDistancePoints[2]; }
  float GetDistancePoint2Y() const { return m_fDistancePoints[3]; }
  bool ShouldCollide(const cSprite* other) const;

  // The collision filter (csprite_physics.cpp). Index below 1 changes the sprite's own word too;
  // the fixtures of a body follow (index -1 or below: every fixture). Bits are numbered 1 to 16.
  void SetGroup(int group, int index);
  void SetCategoryBit(uint32_t bit, int value, int index);
  void SetCategoryBits(uint32_t bits, int index);
  void SetCollideBit(uint32_t bit, int value, int index);
  void SetCollideBits(uint32_t bits, int index);
  int GetGroup() const { return m_iGroup; }
  uint32_t GetCategoryBits() const { return m_iCategoryBits; }
  uint32_t GetCollideBits() const { return m_iCollideBits; }

  // The physics body (csprite_physics.cpp), made from the shapes, whose fixtures use the shapes
  // themselves. Mode 0 static, 1 dynamic, 2 kinematic. Values are virtual units; angles radians.
  void SetPhysicsOn(int mode);
  void SetPhysicsOff();
  void SetPhysicsDelete();
  // Per shape: index -1 or below every shape, 0 the main shape, k the k-th additional one.
  void SetPhysicsDensity(float density, int index);
  void SetPhysicsFriction(float friction, int index);
  void SetPhysicsRestitution(float restitution, int index);
  void SetPhysicsIsSensor(bool sensor, int index);
  void SetPhysicsIsBullet(bool bullet);
  void SetPhysicsCanRotate(bool rotate);
  void SetPhysicsDamping(float damping);
  void SetPhysicsAngularDamping(float damping);
  void SetPhysicsVelocity(float vx, float vy);
  void SetPhysicsAngularVelocity(float w);
  void SetPhysicsLinearImpulse(float x, float y, float ix, float iy);
  void SetPhysicsAngularImpulse(float impulse);
  void SetPhysicsForce(float x, float y, float fx, float fy);
  void SetPhysicsTorque(float torque);
  void SetPhysicsMass(float mass);
  void SetPhysicsCOM(float x, float y);
  // Before the body loses contacts: every contact iteration steps past them.
  void ResetContactIterators();
  // Other sprites' bodies leave: the current contact edge steps past edges leading to that body.
  void StepContactEdgePast(const b2Body* body);
  void ForgetCollisionContact() { m_pCollisionContact = nullptr; }
  const b2Contact* GetCollisionContact() const { return m_pCollisionContact; }
  const b2ContactEdge* GetContactEdge() const { return m_pContactEdge; }
  // The world went with the body in it.
  void ForgetBody();

  // The body and its contacts: without a body every read-out answers 0 or false.
  b2Body* GetBody() const { return m_phyBody; }
  bool GetFirstContact();
  bool GetNextContact();
  cSprite* GetContactSprite() const;
  float GetContactWorldX() const;
  float GetContactWorldY() const;
  bool GetPhysicsCollision(cSprite* other);
  float GetPhysicsCollisionX() const;
  float GetPhysicsCollisionY() const;
  float GetPhysicsCollisionWorldX() const;
  float GetPhysicsCollisionWorldY() const;
  float GetPhysicsMass() const;
  float GetPhysicsAngularVelocity() const;
  float GetPhysicsVelocityX() const;
  float GetPhysicsVelocityY() const;
  float GetPhysicsCOMX() const;
  float GetPhysicsCOMY() const;
  void CalculatePhysicsCOM();
  // The sprite takes its position and angle from its body, which it has.
  void UpdateFromBody();

  // The frame: Update from the draw list while active. Only a sprite that gained a body, started
  // playing or kept a contact has anything to update; it stays counted until an update finds none
  // of these left, so while the count is 0 the draw list need not walk the sprites at all.
  void Update(float seconds) {
    if ((m_iFlags & (kSpriteActive | kSpriteMayUpdate)) != (kSpriteActive | kSpriteMayUpdate)) return;
    if (m_pCollisionContact) m_pCollisionContact = nullptr;  // no store, and no dirty line, when clear
    if (m_phyBody) UpdateFromBody();
    if (m_iFrameCount && (m_iFlags & kSpritePlaying)) UpdateAnimation(seconds);
    if (!m_phyBody && !(m_iFlags & kSpritePlaying)) {
      m_iFlags &= ~kSpriteMayUpdate;
      --s_iMayUpdate;
    }
  }
  static uint32_t GetMayUpdateCount() { return s_iMayUpdate; }

  // User values, indices 0 to 127.
  void SetUserInt(uint32_t index, int value);
  void SetUserFloat(uint32_t index, float value);
  void SetUserString(uint32_t index, const char* value);
  int GetUserInt(uint32_t index) const;
  float GetUserFloat(uint32_t index) const;
  const char* GetUserString(uint32_t index) const;

  // Drawing (csprite_draw.cpp). A pass over many sprites reads the display once and hands the
  // view to each.
  void BatchQuad(float* out);
  void BatchQuad(float* out, const ScreenView& view);
  void Draw();
  bool GetInScreen() const;
  bool GetInScreen(const ScreenView& view) const;
  // The list of every sprite, oldest first.
  static cSprite* GetFirstSprite() { return s_pFirst; }
  cSprite* GetNextSprite() const { return m_pNext; }

  void SetName(const char* name) { m_sName.SetStr(name); }
  const ZYRString& GetName() const { return m_sName; }
  uint32_t GetSerial() const { return m_iSerial; }
  // Grows by one whenever any sprite's depth changes.
  static uint32_t GetDepthChanges() { return s_iDepthChanges; }
  uint32_t GetID() const { return m_iID; }
  void SetID(uint32_t id) { m_iID = id; }
  float GetX() const { return m_fX - m_fOffsetX; }  // top-left corner
  float GetY() const { return m_fY - m_fOffsetY; }
  float GetXByOffset() const { return m_fX; }
  float GetYByOffset() const { return m_fY; }
  float GetOffsetX() const { return m_fOffsetX; }
  float GetOffsetY() const { return m_fOffsetY; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  float GetScaleX() const { return m_fWidth / m_fOrigWidth; }
  float GetScaleY() const { return m_fHeight / m_fOrigHeight; }
  float GetAngle() const { return m_fAngle * 57.295779513f; }
  float GetAngleRad() const { return m_fAngle; }
  float GetZ() const { return m_fZ; }
  int GetDepth() const { return m_iDepth; }
  float GetRadius() const { return m_fVisualRadius; }
  float GetRed() const { return m_fRed; }
  float GetGreen() const { return m_fGreen; }
  float GetBlue() const { return m_fBlue; }
  float GetAlpha() const { return m_fAlpha; }
  int GetTransparencyMode() const { return m_iTransparency; }
  const ZYRRenderState& GetRenderState() const { return m_renderState; }
  cImage* GetImage() const { return m_pImage; }
  uint32_t GetImageID() const { return m_iImageID; }
  cImage* GetImageStage(uint32_t stage) const { return m_images.GetItem(stage); }
  ZYRShader* GetShader() const { return m_pShader; }
  float GetUVBorder() const { return m_fUVBorder; }
  uint32_t GetFlags() const { return m_iFlags; }
  bool GetVisible() const { return (m_iFlags & kSpriteVisible) != 0; }
  bool GetActive() const { return (m_iFlags & kSpriteActive) != 0; }
  void SetVisible(bool on) { SetFlag(kSpriteVisible, on); }
  void SetActive(bool on) { SetFlag(kSpriteActive, on); }
  void SetSnap(bool on) { SetFlag(kSpriteSnap, on); }
  void FixToScreen(bool on) { SetFlag(kSpriteInWorld, !on); }
  bool GetManaged() const { return m_bManaged; }
  void SetManaged(bool managed) { m_bManaged = managed; }
  // Sprites drawn alone: extra image stages, a sprite-coordinate scissor or the sprite constants.
  bool IsBatchable() const;

  // 2D skeletons (csprite_skeleton.cpp): the bone the sprite hangs on, and the skeleton whose
  // fixed-sprite list holds it. A clone takes neither, so it cannot outlive them unknowingly.
  void FixToSkeleton2D(Skeleton2D* skeleton, Bone2D* bone, int zOrder);
  Bone2D* GetBone() const { return m_pBone; }
  void SetBone(Bone2D* bone) { m_pBone = bone; }
  Skeleton2D* GetSkeleton2D() const { return m_pSkeleton; }
  void SetSkeleton2D(Skeleton2D* skeleton) { m_pSkeleton = skeleton; }

 private:
  void Init();
  void SetFlag(uint32_t flag, bool on) { m_iFlags = on ? m_iFlags | flag : m_iFlags & ~flag; }
  void MayUpdate() {
    if (m_iFlags & kSpriteMayUpdate) return;
    m_iFlags |= kSpriteMayUpdate;
    ++s_iMayUpdate;
  }
  void ApplyTransparency(int mode);
  void ApplyUVBorderRule();
  // The flags that spare the drawing walk the fields beyond its two cache lines.
  void UVChanged() {
    SetFlag(kSpriteUVAdjusted, m_bCustomUV || m_fUVBorder > 0 || m_fUVOffsetU != 0 || m_fUVOffsetV != 0 ||
                                   m_fUVScaleU != 1 || m_fUVScaleV != 1);
  }
  void ImageStagesChanged() { SetFlag(kSpriteImageStages, m_images.GetHighestUsed() > 0); }
  void UpdateOwnScissor();
  void ShowImage(cImage* image);  // the switch shared by SetImage and SetImageForFrame
  void DeleteOwnImage();
  void DeleteOwnImageIfUnused();
  void ReleaseImageIfUnused(cImage* image);
  void TrackImage(cImage* image);
  void UntrackImage(cImage* image);
  bool UsesImage(const cImage* image) const;
  void FreeFrames();
  void GrowFrames(int capacity);
  int CutFrames(cImage* image, int frameWidth, int frameHeight, int count);
  void ResizeForFrame(bool updateShape);
  void ShowFrame(int index);
  float ImageWidth() const;
  float ImageHeight() const;
  b2Shape** ShapeSlot(int index);
  b2Shape* TakeShapeForSet(int index);
  void PutShape(int index, b2Shape* shape);
  bool BodyTakesShape(b2Shape* shape);
  void AddShape(b2Shape* shape);
  b2Shape* MakeBoxShape() const;
  b2Shape* MakeCircleShape() const;
  b2Shape* MakeTracedShape() const;
  bool GatherPoint(int numPoints, int pointIndex, float x, float y, const char* message);
  void FreeGatheredPoints();
  b2Shape* MakePolygonFromPoints(int count);
  b2Shape* MakeChainFromPoints(int count, int loop);
  void EnsureMainShape();
  const b2Vec2* ShapeVertex(int index, int vertex) const;
  // The door of the body (physics2d/finitevalues.h): true without a body, or when what the change
  // would give it fits the 2D world. Otherwise the warning names the action and the caller
  // changes nothing.
  bool BodyTakes(const char* action, WorldFit fit) const;
  bool BodyTakesPosition(double x, double y) const;
  // A new rectangle and offset point, the position they give (by corner), and how much the shapes
  // grow: their reach and mass must stay within the limits too.
  bool BodyTakesGeometry(const char* action, const VirtualPoint& size, const VirtualPoint& offset, const VirtualPoint& position,
                         double growth) const;
  // The mass the body's fixtures have now, and the density of its densest one.
  double FixtureMass() const;
  float GreatestDensity() const;
  // Moves the offset point, which the door has let through.
  void MoveOffsetPoint(float x, float y);
  VirtualPoint CornerKept(const VirtualPoint& offset) const;
  // SetScale (the corner kept) and SetScaleByOffset.
  void Rescale(const char* action, float sx, float sy, bool keepCorner);
  // The body follows a new offset point, or a new angle.
  void BodyFollowPosition();
  void BodyFollowAngle();
  void ReplaceShapeFixtures(b2Shape* oldShape, b2Shape* newShape);
  template <class Change>
  bool ChangeShapeFixtures(int index, const char* message, Change change);
  // The destructor's part: the queries forget the sprite, the body goes.
  void ReleasePhysics();
  template <class T>
  static T* GrowUserArray(T*& values, uint32_t& count, uint32_t index);
  // The four corners' positions and texture coordinates, in vertex order.
  void Corners(float* x, float* y, const ScreenView& view) const;
  void CornerUVs(float* uv) const;
  void WriteVertex(float* out, float x, float y, const float* uv, bool colour) const;
  // The quad's vertices at out; the colours only when asked.
  void WriteVertices(float* out, const ScreenView& view, bool colour) const;
  void UpdateSpriteConstants();
  void SetSpriteConstants(ZYRShaderConstantValue* position, ZYRShaderConstantValue* size);

  // What a frame reads of every sprite comes first, in two cache lines: the list walks, the
  // update and the position setters read the first, the drawing walk both. An adjusted UV, an
  // animation frame or a kept contact reads the third.
  uint32_t m_iFlags = 0x22163;
  int m_iDepth = 10;
  float m_fX = 0, m_fY = 0;
  float m_fVisualRadius = 2;
  float m_fOffsetX = 0.5f, m_fOffsetY = 0.5f;
  float m_fWidth = 1, m_fHeight = 1;
  int m_iFrameCount = 0;
  Bone2D* m_pBone = nullptr;
  b2Body* m_phyBody = nullptr;
  float m_fZ = 0.001f;
  float m_fAngle = 0;
  cImage* m_pImage = nullptr;
  ZYRShader* m_pShader = nullptr;
  float m_fRed = 1, m_fGreen = 1, m_fBlue = 1, m_fAlpha = 1;
  ZYRRenderState m_renderState;
  int m_iCurrentFrame = 0;
  b2Contact* m_pCollisionContact = nullptr;  // kept by the last collision test
  float m_fUVBorder = 0;
  float m_fUVOffsetU = 0, m_fUVOffsetV = 0;
  float m_fUVScaleU = 1, m_fUVScaleV = 1;
  bool m_bCustomUV = false;
  cSparseArray<cImage> m_images{1};
  cSpriteFrame* m_pFrames = nullptr;

  RendererPipeline* m_pPipeline = nullptr;
  RendererBinding* m_pBinding = nullptr;
  ZYRVertexLayout m_layout;
  float* m_pVertices = nullptr;  // own vertices of a lone draw
  ZYRShaderConstantValue* m_pSpritePos = nullptr;
  ZYRShaderConstantValue* m_pSpriteSize = nullptr;
  cArray<ZYRShaderConstantValue>* m_pSpriteConstants = nullptr;  // the two above, for a lone draw
  uint32_t m_iSerial = 0;
  uint32_t m_iID = 0;
  float m_fOrigWidth = 1, m_fOrigHeight = 1;
  uint32_t m_iImageID = 0;
  cImage* m_pOwnImage = nullptr;  // loaded from a file by the sprite; shown while 0x400 is clear
  cFontImage* m_pFontImage = nullptr;
  float m_fScissorX1 = 0, m_fScissorY1 = 0, m_fScissorX2 = 0, m_fScissorY2 = 0;
  bool m_bManaged = false;
  float m_fCornerUV[8] = {0, 0, 0, 1, 1, 0, 1, 1};
  int m_iFrameCapacity = 0;
  int m_iFrameWidth = 0, m_iFrameHeight = 0;
  int m_iFirstFrame = 0, m_iLastFrame = 0;
  float m_fFrameTime = 0;
  float m_fFramePeriod = 0;
  int* m_pUserInts = nullptr;
  float* m_pUserFloats = nullptr;
  ZYRString* m_pUserStrings = nullptr;
  uint32_t m_iUserIntCount = 0, m_iUserFloatCount = 0, m_iUserStringCount = 0;
  cSprite* m_pPrev = nullptr;
  cSprite* m_pNext = nullptr;
  uint8_t m_iCustomBlend = 0x10;
  int m_iTransparency = 0;
  ZYRString m_sName;
  Skeleton2D* m_pSkeleton = nullptr;

  // Shapes and the filter.
  b2Shape* m_phyShape = nullptr;
  b2Shape** m_phyAdditionalShapes = nullptr;
  int m_iNumAdditionalShapes = 0;
  int m_iShapeType = 0;
  float m_fBaseCircleRadius = 0;
  float m_fPhysicsRadius = 0;
  struct GatheredPoints;
  GatheredPoints* m_pGatheredPoints = nullptr;  // the points of a polygon or chain being gathered
  float m_fDistancePoints[4] = {0, 0, 0, 0};
  int m_iGroup = 0;
  uint16_t m_iCategoryBits = 1;
  uint16_t m_iCollideBits = 0xFFFF;
  b2ContactEdge* m_pContactEdge = nullptr;  // the current contact of the contact iteration

  static cSprite* s_pFirst;
  static cSprite* s_pLast;
  static uint32_t s_iSerialCounter;
  static uint32_t s_iDepthChanges;
  static uint32_t s_iMayUpdate;
  static bool s_bCloneWarned;
};

}  // namespace zyr
