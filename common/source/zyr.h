// Zyrforge: the command interface. A program includes this header only.
// Commands are free functions in namespace zyr, grouped by subsystem below.
#pragma once

#include <cstdint>

class b2World;

namespace zyr {

class ZYRString;
class cSprite;

// ============================================================================
// Error and warning reporting
// ============================================================================

using ErrorCallback = void (*)(const char* message);
using DebugCallback = void (*)(const char* kind, const char* text);

// Error mode 0 only records; 1 also calls the error callback and writes debugger output;
// 2 (and any other value) also throws the integer 1 on the main thread.
void Error(const char* message);
void Warning(const char* message);
void ErrorWithMessageBox(const char* message);
void SetErrorMode(int mode);
void SetErrorCallback(ErrorCallback callback);
void SetWarningCallback(ErrorCallback callback);
void SetDebugCallback(DebugCallback callback);
char* GetLastError();
uint32_t CopyLastError(ZYRString& out);
// 1 when an error was reported since the last call; the call clears the flag.
int GetErrorOccurred();
int CheckErrorTable();
void Log(const char* text);
void DebugMessage(const char* kind, const char* text);
void Message(const char* text);

// ============================================================================
// Engine start-up and the frame
// ============================================================================

// Starts the engine on a window: render mode 0 tries Vulkan and falls back to OpenGL 2, 1 is
// Vulkan only, 2 OpenGL 2 only, 3 starts without a window, renderer or 2D physics world (the
// first SetSpritePhysicsOn reports that sprite physics is unavailable; the sprite body commands
// then report nothing). A renderer that cannot be made is reported, and the engine runs on
// without one: Update and Render then do nothing.
void InitGraphics(void* window, int renderMode, int reserved);
void InitWithoutGraphics();
// Starts the engine in a host program that owns its OpenGL context (current on this thread) and
// presents each frame itself: Swap then calls swap (swapArgument), and presents nothing without
// it. Renderer kind 0 is OpenGL 2, the only one supported. The drawable is width x height.
using HostSwapFunction = void (*)(void* argument);
void InitExternal(void* hostContext, int rendererKind, uint32_t width, uint32_t height, HostSwapFunction swap,
                  void* swapArgument);
// Both store a new main window for the engine, as start-up does.
void UpdateWindowHandle(void* window);
void UpdateWindowHandle2(void* window);
// Builds the read and write folders as start-up does.
void CreateWritePath();
// Closes the open files and folder listings, releases the platform services, and deletes every
// shader and the renderer. A later start-up begins afresh.
void CleanUp();
// Back to the state of a fresh start without closing the window or the renderer: everything
// that commands created is deleted and every setting returns to its start value. The window
// (but for its title), the clock, the last error and the callbacks, the company and app names
// and the engine's own objects stay.
void MasterReset();
// The app name becomes one more level of the write folder ("/", "\", "." and ":" become "_"),
// and the current folder becomes "media" inside it.
void SetAppName(const char* name);
// The write folder as given; an empty path rebuilds it from the app name.
void SetWritePath(const char* path);

// One frame: Update (0), Render, Swap. Swap's first step makes this frame's input the previous
// frame's: presses and releases (keys, mouse, touch, buttons) read after Sync read 0, so a
// program reads its input before Sync.
void Sync();
// A time step of 0 means the last frame time. Update is Update2D, then Update3D.
void Update(float timeStep);
// The 2D part of Update: the sprites of the draw list; the 3D part: the 3D objects.
void Update2D(float timeStep);
void Update3D(float timeStep);
// Render is Render2DBack (draw-list entries deeper than the 3D depth), Render3D, then
// Render2DFront (the other entries, then the 2D lines).
void Render();
void Render2DBack();
void Render3D();
void Render2DFront();
// Presents the frame, waits out the frame period unless vsync paces, and measures the frame.
void Swap();

// Seconds since start-up or the last ResetTimer.
float Timer();
float GetRunTime();
int GetSeconds();
uint32_t GetMilliseconds();
// Restarts the clock at 0; the running frame keeps its length.
void ResetTimer();
// The last frame's length in seconds, at most 0.2; 0.016 until the first frame ends, whichever
// renderer runs. The first frame is measured from the end of the engine's start-up, so it also
// holds the program's own start-up (Begin): a Begin that loads a lot makes it read 0.2.
float GetFrameTime();
// Frames per second, smoothed.
float ScreenFPS();
// A rate of 0.5 or less removes the limit. Mode 0 sleeps, then spins to the end of the period;
// any other mode only spins. Turns vsync off.
void SetSyncRate(float framesPerSecond, int mode);
// A positive interval paces by vertical sync instead of the frame rate limit.
void SetVSync(int interval);

// The last frame's statistics.
float GetUpdateTime();
float GetDrawing2DTime();
float GetDrawing3DTime();
float GetPresentTime();
uint32_t GetVerticesDrawn();
uint32_t GetPolygonsDrawn();
// The sprites the draw list batched since the 2D back pass of the last Render began.
uint32_t GetSpritesDrawn();

// 1 once after the main window lost (paused) or regained (resumed) the focus; the first
// activation after start-up is no resume. Reading clears them.
int GetPaused();
int GetResumed();
// 1 from a resume until the next Swap.
int GetResumedThisFrame();

// ============================================================================
// Window
// ============================================================================

// Each does nothing without the main window.
void SetWindowTitle(const char* title);
// A full-screen window stays where it is.
void SetWindowPosition(int x, int y);
void SetWindowSize(int width, int height, int fullscreen);
// A size of 0 is the device size at the first size command. Unless allowLarger is set, a window
// larger than the desktop is fitted to it, keeping its aspect.
void SetWindowSizeEx(int width, int height, int fullscreen, int allowLarger);
void SetWindowAllowResize(int allow);
void MaximizeWindow();
void MinimizeApp();
void RestoreApp();

// ============================================================================
// Shared containers and sort
// ============================================================================

// Sorts count 16-byte records ascending by the u32 key in their first 4 bytes (the other 12
// bytes travel along), keeping the input order of equal keys. Returns 1 when the records are in
// order afterwards, 0 for null records or a count of 0.
int SortByKey(void* records, uint32_t count);

// ============================================================================
// Text
// ============================================================================

// Every command that returns text returns a new heap text that the caller frees with
// DeleteString; failing commands return a new empty text, never null.
// Commands whose first argument is named text read it as UTF-8, converting it from
// Windows-1252 when it is not; a null text reads as empty. Positions are 1-based character
// positions, 0 meaning not found.
char* CreateString(uint32_t size);  // null for 0; contents undefined
void DeleteString(char* text);      // null is ignored

char* Str(int value);
char* Str(float value);                     // six decimals
char* Str(float value, uint32_t decimals);  // at most 30 decimals
int Val(const char* text);
// strtol of the bytes as given (base 0 reads 0x and leading-0 prefixes).
int Val(const char* raw, int base);
float ValFloat(const char* text);
char* Hex(uint32_t value);  // upper case, no leading zeros
char* Bin(int value);       // no leading zeros; "0" for 0
char* Chr(uint32_t codePoint);  // UTF-8; empty for 0 and above 0x10FFFF
int Asc(const char* raw);       // first code point; -1 when malformed, 0 when empty
// An empty text for a count above 100,000,000, which includes negative counts.
char* Spaces(uint32_t count);
uint32_t Len(const char* raw);  // characters counted by lead bytes
uint32_t ByteLen(const char* raw);

// 1 when equal, else 0. Ignoring case uses full Unicode case folding ("Straße" equals
// "STRASSE"); a maximum below 0 compares the whole texts.
int CompareString(const char* text, const char* other);  // ignoring case
int CompareString(const char* text, const char* other, int ignoreCase, int maxChars);

// The 2-argument forms ignore case and search the whole text. Counts include overlapping
// occurrences. A reverse start of 0 or less searches from the last character.
int FindString(const char* text, const char* find);
int FindString(const char* text, const char* find, int ignoreCase, int start);
int FindStringCount(const char* text, const char* find);
int FindStringCount(const char* text, const char* find, int ignoreCase, int start);
int FindStringReverse(const char* text, const char* find);
int FindStringReverse(const char* text, const char* find, int ignoreCase, int start);

// Tokens are numbered from 1. The plain forms split at any of the delimiter characters and
// skip empty tokens; the 2 forms split at the first character of the raw delimiter and count
// empty tokens.
int CountStringTokens(const char* text, const char* delimiters);
int CountStringTokens2(const char* text, const char* delimiter);
char* GetStringToken(const char* text, const char* delimiters, int token);
char* GetStringToken2(const char* text, const char* delimiter, int token);

// Counts are characters; a count beyond the text (negative ones included) takes all of it.
char* Left(const char* text, uint32_t count);
char* Right(const char* text, uint32_t count);
// A length below 0 reads to the end; a position below 1 is reported as an error.
char* Mid(const char* text, int position, int length);
char* Lower(const char* text);
char* Upper(const char* text);  // full uppercase: "ß" becomes "SS"
// Left to right, at most maximum replacements (below 0: all).
char* ReplaceString(const char* text, const char* find, const char* replacement, int maximum);
char* StripString(const char* text, const char* characters);  // removes them everywhere
char* TrimString(const char* text, const char* characters);   // removes them at both ends
// Cuts before the last occurrence of the first character of the raw second argument.
char* TruncateString(const char* text, const char* character);

// ============================================================================
// Hashes and Base64
// ============================================================================

// Hexadecimal digests of the text's bytes as given (no conversion), up to the terminator:
// SHA-1 as 40 upper-case digits, SHA-256 and SHA-512 as 64 and 128 lower-case digits.
// A null text gives an empty text.
char* Sha1(const char* text);
// The same digest written into out; empty for a null text.
void Sha1(const char* raw, ZYRString& out);
char* Sha256(const char* text);
char* Sha512(const char* text);

// Base64 (standard alphabet, "=" padding, no line breaks) of the text's bytes as given.
char* StringToBase64(const char* text);
// Base64 of the bytes that consecutive pairs of hex digits spell; an odd last digit is ignored.
char* HexToBase64(const char* hex);

// ============================================================================
// Rendering
// ============================================================================

class Renderer;

// The active renderer; null before start-up, after a failed one and after clean-up.
Renderer* GetRenderer();
// Each does nothing without a renderer.
void ResetRenderState();  // the next binds reach the graphics API again
void SetAntialiasMode(int mode);  // 1 on, anything else off
void SetPresentMode(int mode);
// "OpenGL", "Vulkan", or "None" without a renderer.
char* GetRendererName();
// The renderer's data words, 0 without a renderer.
int GetDepthImagesSupported();
int GetRendererInvertsY();
int GetDepthZeroToOne();
int GetReversedDepth();
int GetMaxVaryingFloats();
// Space-separated extension names that a Vulkan renderer made after the call requests; each
// name is taken once. Device names "VK_NV_external_memory" and "VK_NV_external_memory_win32"
// become their KHR forms and "VK_NV_dedicated_allocation" is dropped.
void AddVulkanDeviceExtensions(const char* names);
void AddVulkanInstanceExtensions(const char* names);

// ============================================================================
// Images, sprites and text
// ============================================================================

class cImage;

// Images live under IDs. A form without an ID takes a free one (above 100,000) and returns it,
// or 0 when nothing was registered under it; a form with an ID returns nothing. Failures are
// reported through Error.
// A file that is missing or cannot be decoded is reported ("Could not find image: ...", "Failed
// to load image: ...", a warning for a GIF) and the image is still made, as the built-in 64 x 64
// placeholder "Missing.png": its ID is taken, and GetImageExists answers 1 for it.
uint32_t LoadImage(const char* file, int blackToAlpha = 0);
void LoadImage(uint32_t imageID, const char* file, int blackToAlpha = 0);
// The file scaled on the GPU; the cache mode has no effect.
uint32_t LoadImageResized(const char* file, float scaleX, float scaleY, int cacheMode);
void LoadImageResized(uint32_t imageID, const char* file, float scaleX, float scaleY, int cacheMode);
// A named region of an atlas image.
uint32_t LoadSubImage(uint32_t parentID, const char* name);
void LoadSubImage(uint32_t imageID, uint32_t parentID, const char* name);
// A rectangle of another image, in its pixels.
uint32_t CopyImage(uint32_t sourceID, int x, int y, int width, int height);
void CopyImage(uint32_t imageID, uint32_t sourceID, int x, int y, int width, int height);
// One pixel; components above 255, negative ones included, become 255.
uint32_t CreateImageColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void CreateImageColor(uint32_t imageID, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
// A rectangle of the current render target in virtual units; named "GetImage".
uint32_t GetImage(float x, float y, float width, float height);
void GetImage(uint32_t imageID, float x, float y, float width, float height);
// An ID in use by a root image is refilled in place.
uint32_t CreateImageFromMemblock(uint32_t memblockID);
void CreateImageFromMemblock(uint32_t imageID, uint32_t memblockID);
uint32_t CreateMemblockFromImage(uint32_t imageID);
void CreateMemblockFromImage(uint32_t memblockID, uint32_t imageID);
// A colour image (format other than 1) or a depth image (format 1) to draw into; a side of 0 is 1.
uint32_t CreateRenderImage(uint32_t width, uint32_t height, int format, int mipmap);
void CreateRenderImage(uint32_t imageID, uint32_t width, uint32_t height, int format, int mipmap);

void DeleteImage(uint32_t imageID);  // an ID not in use is ignored
void DeleteAllImages();

int GetImageExists(uint32_t imageID);
cImage* GetImagePtr(uint32_t imageID);  // null for an ID not in use
float GetImageWidth(uint32_t imageID);  // 0 for an ID not in use
float GetImageHeight(uint32_t imageID);
char* GetImageFilename(uint32_t imageID);
uint32_t GetImageSizeFromFile(const char* file);  // width << 16 | height, 0 on failure
float GetImageMemoryUsage();  // MB of every root image's texture
uint32_t GetLoadedImages();  // registered root images
// Registered root images that no sprite or text shows, and the file name of the index-th
// (from 1) of them.
uint32_t GetUnassignedImages();
char* GetUnassignedImageFileName(int index);
uint32_t GetOpenGLImageID(uint32_t imageID);  // 0 under Vulkan
uintptr_t GetVulkanVRImageID(uint32_t imageID);
void SetVRImage(uint32_t imageID, int on);  // Vulkan only; a mipmapped image is refused
void ResetVRImages();  // Vulkan only: the VR images back to shader reading

// PNG when the file's extension is "png", else JPEG; "raw:" paths or the write folder.
void SaveImage(uint32_t imageID, const char* file);
void ResizeImage(uint32_t imageID, int width, int height);
// 1 linear / 0 nearest; 1 repeat / 0 clamp. IDs not in use are ignored.
void SetImageMagFilter(uint32_t imageID, int mode);
void SetImageMinFilter(uint32_t imageID, int mode);
void SetImageWrapU(uint32_t imageID, int mode);
void SetImageWrapV(uint32_t imageID, int mode);
// Channels 1 red, 2 green, 3 blue, 4 alpha; (x, y) places the source over the image.
void SetImageMask(uint32_t imageID, uint32_t sourceID, int destinationChannel, int sourceChannel, int x, int y);
// Pixels of that colour become transparent, every other pixel opaque.
void SetImageTransparentColor(uint32_t imageID, int red, int green, int blue);
void SetImageSavePixels(int mode);  // removed
// Defaults of images made later: any mode other than 0 is 1.
void SetDefaultMagFilter(int mode);
void SetDefaultMinFilter(int mode);
void SetDefaultWrapU(int mode);
void SetDefaultWrapV(int mode);
void SetGenerateMipmaps(int generate);  // on above 0

// Drawing into images: the colour image (0 none) and the depth image (0 none, negative: none,
// with a depth buffer of the renderer's own). Drawing into an image does not clear it.
void SetRenderToImage(uint32_t colorImageID, int depthImageID);
// Clears the screen, except on the first switch back after a frame's swap.
void SetRenderToScreen();

// Writes a scaled copy of the image file into the write folder in the background, as
// name_scaleX_scaleY.png with its sub-image list; GetCacheIdle is 1 when every such job is done.
void PreCacheImage(const char* file, float scaleX, float scaleY);
int GetCacheIdle();

// The draw list's counts of the last frame: sprites updated, batches drawn, quads batched and
// entries drawn (both passes).
int GetDrawListSpriteCount();
int GetDrawListBatchCount();
int GetDrawListQuadCount();
int GetDrawListEntryCount();

// Sprites by ID. The forms without an ID issue one above 100000 and return it, or 0 when the
// sprite is not made; image 0 means no image. A command on an unknown sprite reports
// "Sprite <id> does not exist" and gives 0. Flags count above 0 as on, except for
// FixSpriteToScreen and SetSpriteFlip, which count any non-zero value as on.
uint32_t CreateSprite(uint32_t imageID);
void CreateSprite(uint32_t spriteID, uint32_t imageID);
// The sprite owns the image it loads, and is made even when the file fails to load.
uint32_t LoadSprite(const char* file);
void LoadSprite(uint32_t spriteID, const char* file);
uint32_t CloneSprite(uint32_t sourceID);
void CloneSprite(uint32_t spriteID, uint32_t sourceID);
// A dummy sprite is never drawn or updated by the frame; DrawSprite still draws it.
uint32_t CreateDummySprite();
void CreateDummySprite(uint32_t spriteID);
// An unknown ID is ignored without a report.
void DeleteSprite(uint32_t spriteID);
void DeleteAllSprites();
int GetSpriteExists(uint32_t spriteID);
cSprite* GetSpritePtr(uint32_t spriteID);
// Draws at once, outside the draw list and its depth order.
void DrawSprite(uint32_t spriteID);
// A fixed sprite ignores the view offset and zoom.
void FixSpriteToScreen(uint32_t spriteID, int mode);

// Frames are numbered from 1. A first frame of 0 or less is the first, a last frame of 0 or less
// or beyond the count the last; fps of 0 or less counts as 0.001.
void SetSpriteAnimation(uint32_t spriteID, int frameWidth, int frameHeight, int frameCount);
void AddSpriteAnimationFrame(uint32_t spriteID, uint32_t imageID);
void ClearSpriteAnimationFrames(uint32_t spriteID);
void PlaySprite(uint32_t spriteID, float fps = 10.0f, int loop = 1, int fromFrame = -1, int toFrame = -1);
void StopSprite(uint32_t spriteID);
void ResumeSprite(uint32_t spriteID);
void SetSpriteFrame(uint32_t spriteID, int frame);
void SetSpriteSpeed(uint32_t spriteID, float fps);
int GetSpritePlaying(uint32_t spriteID);
// 1 for a sprite without frames.
int GetSpriteCurrentFrame(uint32_t spriteID);
int GetSpriteFrameCount(uint32_t spriteID);

// Positions are the top-left corner unless the name ends in ByOffset (the offset point, about
// which the sprite turns and scales). A negative side of SetSpriteSize follows the image.
void SetSpritePosition(uint32_t spriteID, float x, float y);
void SetSpritePositionByOffset(uint32_t spriteID, float x, float y);
void SetSpriteX(uint32_t spriteID, float x);
void SetSpriteY(uint32_t spriteID, float y);
void SetSpriteAngle(uint32_t spriteID, float degrees);
void SetSpriteAngleRad(uint32_t spriteID, float radians);
void SetSpriteSize(uint32_t spriteID, float width, float height);
void SetSpriteScale(uint32_t spriteID, float scaleX, float scaleY);
void SetSpriteScaleByOffset(uint32_t spriteID, float scaleX, float scaleY);
void SetSpriteOffset(uint32_t spriteID, float x, float y);
void SetSpriteFlip(uint32_t spriteID, int horizontal, int vertical);
void SetSpriteDepth(uint32_t spriteID, int depth);
void SetSpriteVisible(uint32_t spriteID, int visible);
void SetSpriteActive(uint32_t spriteID, int active);
void SetSpriteSnap(uint32_t spriteID, int snap);
float GetSpriteX(uint32_t spriteID);
float GetSpriteY(uint32_t spriteID);
float GetSpriteXByOffset(uint32_t spriteID);
float GetSpriteYByOffset(uint32_t spriteID);
float GetSpriteOffsetX(uint32_t spriteID);
float GetSpriteOffsetY(uint32_t spriteID);
float GetSpriteWidth(uint32_t spriteID);
float GetSpriteHeight(uint32_t spriteID);
float GetSpriteScaleX(uint32_t spriteID);
float GetSpriteScaleY(uint32_t spriteID);
// 0 to 360 degrees.
float GetSpriteAngle(uint32_t spriteID);
float GetSpriteAngleRad(uint32_t spriteID);
int GetSpriteDepth(uint32_t spriteID);
int GetSpriteVisible(uint32_t spriteID);
int GetSpriteActive(uint32_t spriteID);
int GetSpriteFlippedH(uint32_t spriteID);
int GetSpriteFlippedV(uint32_t spriteID);
int GetSpriteInScreen(uint32_t spriteID);
// 0 without an image and for the image a sprite loaded itself.
uint32_t GetSpriteImageID(uint32_t spriteID);
// Channels 0-255.
int GetSpriteColorRed(uint32_t spriteID);
int GetSpriteColorGreen(uint32_t spriteID);
int GetSpriteColorBlue(uint32_t spriteID);
int GetSpriteColorAlpha(uint32_t spriteID);
// 0 opaque, 1 alpha blending, 2 additive, 3 the blend modes.
int GetSpriteTransparency(uint32_t spriteID);

// The sprite's own frame has its origin at the offset point and turns with the sprite; pixels
// are those of its image (0 without one).
float GetWorldXFromSprite(uint32_t spriteID, float x, float y);
float GetWorldYFromSprite(uint32_t spriteID, float x, float y);
float GetSpriteXFromWorld(uint32_t spriteID, float x, float y);
float GetSpriteYFromWorld(uint32_t spriteID, float x, float y);
int GetSpritePixelFromX(uint32_t spriteID, float x);
int GetSpritePixelFromY(uint32_t spriteID, float y);
float GetSpriteXFromPixel(uint32_t spriteID, int pixel);
float GetSpriteYFromPixel(uint32_t spriteID, int pixel);

// The image is checked before the sprite (and the stage before both); an unknown image changes
// nothing. Changing the image drops the frames. Stages 1-7 are the extra textures of a shader.
void SetSpriteImage(uint32_t spriteID, uint32_t imageID, int updateShape = 0);
void SetSpriteAdditionalImage(uint32_t spriteID, uint32_t imageID, int stage);
void SetSpriteColor(uint32_t spriteID, int red, int green, int blue, int alpha);
void SetSpriteColorRed(uint32_t spriteID, int red);
void SetSpriteColorGreen(uint32_t spriteID, int green);
void SetSpriteColorBlue(uint32_t spriteID, int blue);
void SetSpriteColorAlpha(uint32_t spriteID, int alpha);
// Fixes the mode; until then it follows the colour's and image's transparency.
void SetSpriteTransparency(uint32_t spriteID, int mode);
void SetSpriteBlendModes(uint32_t spriteID, int source, int destination);
// Shader 0 or an unknown shader gives the sprite its default shader, without a report.
void SetSpriteShader(uint32_t spriteID, uint32_t shaderID);
// In the coordinates of the sprite's position; four zeros switch clipping off.
void SetSpriteScissor(uint32_t spriteID, float x1, float y1, float x2, float y2);
// Corners top-left, bottom-left, top-right, bottom-right, kept until ResetSpriteUV.
void SetSpriteUV(uint32_t spriteID, float uTL, float vTL, float uBL, float vBL, float uTR, float vTR, float uBR,
                 float vBR);
void ResetSpriteUV(uint32_t spriteID);
// Texels taken off each side of the frame, at least 0.
void SetSpriteUVBorder(uint32_t spriteID, float border);
void SetSpriteUVOffset(uint32_t spriteID, float u, float v);
// The frame's UV span is divided by the scale, each at least 0.0001.
void SetSpriteUVScale(uint32_t spriteID, float scaleU, float scaleV);

// Collision shapes and hit tests. Shape IDs: 1 the main shape, 2 and up the additional shapes in
// the order added, 0 all shapes (the set forms then remove the additional shapes first).
// Coordinates are sprite units about the offset point; box angles are radians. Shape types:
// 0 none, 1 circle, 2 box, 3 polygon traced from the image. Polygons and chains are given one
// point a call (index from 0) and made when the last arrives; polygons hold at most 12 points,
// convex and in the order that keeps their area positive (clockwise on screen).
void SetSpriteShape(uint32_t spriteID, int type, int shapeID = 0);
void SetSpriteShapeBox(uint32_t spriteID, float x1, float y1, float x2, float y2, float angle, int shapeID = 0);
void SetSpriteShapeCircle(uint32_t spriteID, float x, float y, float radius, int shapeID = 0);
void SetSpriteShapePolygon(uint32_t spriteID, int numPoints, int index, float x, float y, int shapeID = 0);
// Loop 1 closes the chain.
void SetSpriteShapeChain(uint32_t spriteID, int numPoints, int index, int loop, float x, float y, int shapeID);
void AddSpriteShapeBox(uint32_t spriteID, float x1, float y1, float x2, float y2, float angle);
void AddSpriteShapeCircle(uint32_t spriteID, float x, float y, float radius);
void AddSpriteShapePolygon(uint32_t spriteID, int numPoints, int index, float x, float y);
void AddSpriteShapeChain(uint32_t spriteID, int numPoints, int index, int loop, float x, float y);
// Removes the additional shapes; the main shape stays.
void ClearSpriteShapes(uint32_t spriteID);
// 0 without a main shape.
int GetSpriteNumShapes(uint32_t spriteID);
int GetSpriteShapeNumVertices(uint32_t spriteID, int shapeID);
// Vertices count from 1.
float GetSpriteShapeVertexX(uint32_t spriteID, int shapeID, int vertex);
float GetSpriteShapeVertexY(uint32_t spriteID, int shapeID, int vertex);
// The collision filter: group, category bits (default 1) and collide bits (default 0xFFFF);
// bits are numbered 1 to 16, other bits change nothing.
void SetSpriteGroup(uint32_t spriteID, int group, int shapeID = 0);
void SetSpriteCategoryBit(uint32_t spriteID, uint32_t bit, int value, int shapeID = 0);
void SetSpriteCategoryBits(uint32_t spriteID, uint32_t bits, int shapeID = 0);
void SetSpriteCollideBit(uint32_t spriteID, uint32_t bit, int value, int shapeID = 0);
void SetSpriteCollideBits(uint32_t spriteID, uint32_t bits, int shapeID = 0);
int GetSpriteGroup(uint32_t spriteID);
// World points. A sprite without a shape is tested as its rotated rectangle by GetSpriteHitTest;
// the other tests give it a box shape first.
int GetSpriteHitTest(uint32_t spriteID, float x, float y);
int GetSpriteInBox(uint32_t spriteID, float x1, float y1, float x2, float y2);
int GetSpriteInCircle(uint32_t spriteID, float x, float y, float radius);
// Whether the main shapes overlap.
int GetSpriteCollision(uint32_t spriteID1, uint32_t spriteID2);
// The sprite of smallest depth under the point (hidden ones too), 0 when none; the Group and
// Category forms consider only sprites of that group or sharing a category bit.
uint32_t GetSpriteHit(float x, float y);
uint32_t GetSpriteHitGroup(int group, float x, float y);
uint32_t GetSpriteHitCategory(uint32_t categoryBits, float x, float y);
// The point limit of polygons traced from images, clamped to 2..12 (8 at start).
void SetPhysicsMaxPolygonPoints(int points);

// A new image showing the text (UTF-8, zero-ended) as a QR code at level errorMode (0-3: L, M,
// Q, H; clamped), 10 pixels a module; 0 when no version holds it.
uint32_t EncodeQRCode(const char* text, int errorMode);
// The text of the QR code in the image, freed with DeleteString; "" when none is read.
char* DecodeQRCode(uint32_t imageID);
// Lets the user pick an image file (returns 1 once the dialog has closed); GetChosenImage then
// registers it under a new ID, once (0 while choosing or without a choice).
int ShowChooseImageScreen();
int IsChoosingImage();
uint32_t GetChosenImage();
// The end of a choice that finishes later: 0 drops the chosen image.
void ChooseImageDone(int success);
// Prints the image on one page of the default printer at size percent (0-100) of the page.
void PrintImage(uint32_t imageID, float size);

// Texts. IDs name texts of the text registry; an unknown ID is reported ("Text " + ID + " does
// not exist") and gives 0, an empty text or nothing. Positions, sizes and widths are virtual
// units; colours 0..255; character indices count from 0.
uint32_t CreateText(const char* string);
void CreateText(uint32_t id, const char* string);
void DeleteText(uint32_t id);
void DeleteAllText();
int GetTextExists(uint32_t id);
void DrawText(uint32_t id);
void FixTextToScreen(uint32_t id, int mode);
void SetTextString(uint32_t id, const char* string);
void SetTextPosition(uint32_t id, float x, float y);
void SetTextX(uint32_t id, float x);
void SetTextY(uint32_t id, float y);
void SetTextSize(uint32_t id, float size);
void SetTextSpacing(uint32_t id, float spacing);
void SetTextLineSpacing(uint32_t id, float spacing);
// 0 none; a negative width counts characters.
void SetTextMaxWidth(uint32_t id, float width);
// 0 left, 1 centre, 2 right.
void SetTextAlignment(uint32_t id, int mode);
void SetTextAngle(uint32_t id, float degrees);
void SetTextAngleRad(uint32_t id, float radians);
void SetTextDepth(uint32_t id, int depth);
void SetTextVisible(uint32_t id, int visible);
void SetTextColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void SetTextColorRed(uint32_t id, uint32_t red);
void SetTextColorGreen(uint32_t id, uint32_t green);
void SetTextColorBlue(uint32_t id, uint32_t blue);
void SetTextColorAlpha(uint32_t id, uint32_t alpha);
void SetTextBold(uint32_t id, int bold);
void SetTextTransparency(uint32_t id, int mode);
void SetTextScissor(uint32_t id, float x1, float y1, float x2, float y2);
void SetTextCharX(uint32_t id, uint32_t index, float x);
void SetTextCharY(uint32_t id, uint32_t index, float y);
void SetTextCharPosition(uint32_t id, uint32_t index, float x, float y);
void SetTextCharAngle(uint32_t id, uint32_t index, float degrees);
void SetTextCharAngleRad(uint32_t id, uint32_t index, float radians);
void SetTextCharBold(uint32_t id, uint32_t index, int bold);
void SetTextCharColor(uint32_t id, uint32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void SetTextCharColorRed(uint32_t id, uint32_t index, uint32_t red);
void SetTextCharColorGreen(uint32_t id, uint32_t index, uint32_t green);
void SetTextCharColorBlue(uint32_t id, uint32_t index, uint32_t blue);
void SetTextCharColorAlpha(uint32_t id, uint32_t index, uint32_t alpha);
float GetTextX(uint32_t id);
float GetTextY(uint32_t id);
float GetTextSize(uint32_t id);
float GetTextSpacing(uint32_t id);
float GetTextLineSpacing(uint32_t id);
int GetTextAlignment(uint32_t id);
int GetTextDepth(uint32_t id);
int GetTextVisible(uint32_t id);
uint32_t GetTextColorRed(uint32_t id);
uint32_t GetTextColorGreen(uint32_t id);
uint32_t GetTextColorBlue(uint32_t id);
uint32_t GetTextColorAlpha(uint32_t id);
uint32_t GetTextLength(uint32_t id);
char* GetTextString(uint32_t id);
float GetTextTotalWidth(uint32_t id);
float GetTextTotalHeight(uint32_t id);
int GetTextHitTest(uint32_t id, float x, float y);
float GetTextCharX(uint32_t id, uint32_t index);
float GetTextCharY(uint32_t id, uint32_t index);
float GetTextCharAngle(uint32_t id, uint32_t index);
float GetTextCharAngleRad(uint32_t id, uint32_t index);
uint32_t GetTextCharColorRed(uint32_t id, uint32_t index);
uint32_t GetTextCharColorGreen(uint32_t id, uint32_t index);
uint32_t GetTextCharColorBlue(uint32_t id, uint32_t index);
uint32_t GetTextCharColorAlpha(uint32_t id, uint32_t index);

// Font images and fonts of texts; image or font 0 means the default.
void SetTextFontImage(uint32_t textID, uint32_t imageID);
void SetTextExtendedFontImage(uint32_t textID, uint32_t imageID);
void SetTextFont(uint32_t textID, uint32_t fontID);
void SetTextDefaultFontImage(uint32_t imageID);
void SetTextDefaultExtendedFontImage(uint32_t imageID);
void SetTextDefaultMagFilter(uint32_t mode);
void SetTextDefaultMinFilter(uint32_t mode);

// TrueType and OpenType fonts from the media folders, "raw:" paths or the installed fonts. A
// font whose file was not read is reported and gets no ID (0).
uint32_t LoadFont(const char* path);
void LoadFont(uint32_t id, const char* path);
void DeleteFont(uint32_t id);
int GetFontExists(uint32_t id);
int GetSystemFontExists(const char* name);
// Mode non-zero: texts created from now on use the built-in TrueType font; 1 also moves the
// print text to it, 0 moves it back to the built-in font images. Returns mode != 0.
int UseNewDefaultFonts(int mode);

// The debug print text, shown in the top-left corner by the next render pass. Print adds a line
// break; numbers are "%d", "%u" and "%.6f".
void Print(const ZYRString& text);
void Print(int value);
void Print(unsigned int value);
void Print(float value);
void Print(const char* text);
void PrintC(const ZYRString& text);
void PrintC(int value);
void PrintC(unsigned int value);
void PrintC(float value);
void PrintC(const char* text);
void SetPrintColor(uint32_t red, uint32_t green, uint32_t blue);
void SetPrintColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
// 0 or below: the built-in TrueType font.
void SetPrintFont(int fontID);
// Once set, the print size no longer follows the virtual width.
void SetPrintSize(float size);
void SetPrintSpacing(float spacing);

// ============================================================================
// Display and coordinates
// ============================================================================

// Positions are virtual units of the virtual resolution (100 x 100 until set), shown at the
// display aspect with centred borders. Conversions round to the nearest pixel, halves to even.

// Sides below 1 become 1; the display aspect becomes width / height.
void SetVirtualResolution(int width, int height);
// Nothing without a renderer. 0 means the virtual aspect; below 0 follows the device's aspect
// from now on, also after resizes.
void SetDisplayAspect(float aspect);
int GetVirtualWidth();
int GetVirtualHeight();
float GetDisplayAspect();
// The drawable surface in pixels; the surface forms answer the same.
int GetDeviceWidth();
int GetDeviceHeight();
int GetSurfaceWidth();
int GetSurfaceHeight();
int GetWindowWidth();  // the window's client area
int GetWindowHeight();
int GetMaxDeviceWidth();  // the desktop
int GetMaxDeviceHeight();
// The window procedure reports (0, 0) on every size change, read back from the window; a
// minimised (zero-sized) window keeps the last size.
void UpdateDeviceSize(uint32_t width, uint32_t height);

// Window pixels to virtual units (mouse and touch input) and back.
float DeviceToScreenX(int x);
float DeviceToScreenY(int y);
int ScreenToDeviceX(float x);
int ScreenToDeviceY(float y);
// Drawable pixels to virtual units.
float ViewportToScreenX(float x);
float ViewportToScreenY(float y);
// Virtual units to pixels of the current render target.
int ScreenToRenderX(float x);
int ScreenToRenderY(float y);
// Virtual units per drawable pixel.
float DeviceToScreenRatioX();
float DeviceToScreenRatioY();
// The 2D world (view offset and zoom) and the screen in virtual units.
float WorldToScreenX(float x);
float WorldToScreenY(float y);
float ScreenToWorldX(float x);
float ScreenToWorldY(float y);
// The visible area, borders included.
float GetScreenBoundsLeft();
float GetScreenBoundsRight();
float GetScreenBoundsTop();
float GetScreenBoundsBottom();

void SetViewOffset(float x, float y);
void SetViewZoom(float zoom);  // at least 0.001
void SetViewZoomMode(int mode);  // 0 about the world origin, any other value about the screen centre
float GetViewOffsetX();
float GetViewOffsetY();
float GetViewZoom();

// Orientations: 1 portrait, 2 portrait upside down, 3 landscape, 4 landscape the other way.
// Arguments are non-zero for allowed; a current orientation no longer allowed gives way to the
// first allowed one.
void SetOrientationAllowed(int portrait, int portrait2, int landscape, int landscape2);
int GetOrientationAllowed(int orientation);  // outside 1-4 counts as 1
void SetOrientation(int orientation);  // outside 1-4 is 1; taken only when allowed
int GetOrientation();
void FixCurrentOrientation();  // this platform does not rotate

// Colours 0-255. The border follows the clear colour until it is set apart.
void SetClearColor(int red, int green, int blue);
void SetBorderColor(int red, int green, int blue);
// Clears the target in the clear colour (the borders in the border colour) and drops the 2D
// lines not yet drawn. Nothing without a renderer.
void ClearScreen();
// In virtual units; four zeros turn scissoring off, also through later display changes.
// Nothing without a renderer.
void SetScissor(float x1, float y1, float x2, float y2);
// Each does nothing without a renderer.
void ClearDepthBuffer();
void ForcePresent();
void DestroySurface();

// Packed colours: red in the low byte, then green, blue, and alpha in the high byte.
uint32_t MakeColor(uint32_t red, uint32_t green, uint32_t blue);  // alpha 255
uint32_t MakeColorAlpha(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
uint32_t GetColorRed(uint32_t color);
uint32_t GetColorGreen(uint32_t color);
uint32_t GetColorBlue(uint32_t color);
uint32_t GetColorAlpha(uint32_t color);

// Kept for other platforms; without effect here.
void SetDisplayLevel(int level);  // 0..100
void SetScreenFlag(int value);
void SetPlatformText(const char* text);

// ============================================================================
// 2D lines
// ============================================================================

// Queued in virtual units, snapped to the pixels of the current target, drawn by DrawAllLines
// (the frame calls it once per frame). Colours are packed as by MakeColorAlpha.
void DrawLine(float x1, float y1, float x2, float y2, uint32_t color1, uint32_t color2);
void DrawLine(float x1, float y1, float x2, float y2, uint32_t red, uint32_t green, uint32_t blue);
// color1 top-left, color2 top-right, color3 bottom-left, color4 bottom-right, whichever order
// the corners come in; filled 1 fills, anything else outlines.
void DrawBox(float x1, float y1, float x2, float y2, uint32_t color1, uint32_t color2, uint32_t color3,
             uint32_t color4, int filled);
// color1 at the top, color2 at the bottom; filled not 0 fills.
void DrawEllipse(float x, float y, float radiusX, float radiusY, uint32_t color1, uint32_t color2, int filled);
void DrawAllLines();

// ============================================================================
// Shaders
// ============================================================================

// The forms without an ID take a free ID first and return it even when the load then fails;
// such an ID stays free. They return 0 only when no ID is free.
uint32_t LoadShader(const char* vertexFile, const char* pixelFile);
void LoadShader(uint32_t shaderID, const char* vertexFile, const char* pixelFile);
uint32_t LoadShaderFromString(const char* vertexText, const char* pixelText);
void LoadShaderFromString(uint32_t shaderID, const char* vertexText, const char* pixelText);
// With the renderer's full-screen quad vertex shader.
uint32_t LoadFullScreenShader(const char* pixelFile);
void LoadFullScreenShader(uint32_t shaderID, const char* pixelFile);
// With the renderer's sprite vertex shader.
uint32_t LoadSpriteShader(const char* pixelFile);
void LoadSpriteShader(uint32_t shaderID, const char* pixelFile);
// The ID is free at once; a shader that sprites, meshes or objects still use goes when the last
// of them lets it go.
void DeleteShader(uint32_t shaderID);
int GetShaderExists(uint32_t shaderID);
// A name that no uniform of the shader bears is ignored.
void SetShaderConstantByName(uint32_t shaderID, const char* name, float x, float y, float z, float w);
// Element index 0 to 65534; the array grows to hold it.
void SetShaderConstantArrayByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y, float z,
                                  float w);
void SetShaderConstantArrayFloatByName(uint32_t shaderID, const char* name, uint32_t index, float x);
void SetShaderConstantArrayVec2ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y);
void SetShaderConstantArrayVec3ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y,
                                      float z);
void SetShaderConstantArrayVec4ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y,
                                      float z, float w);
// 0 reports every shader problem of the renderer, 1 fewer, 2 no compile, link or reflection problem.
void SetShaderErrorMode(int mode);

// ============================================================================
// Scalar math and random numbers
// ============================================================================

// Angles are degrees unless the name ends in Rad.
float Sin(float angle);
float Cos(float angle);
float Tan(float angle);
float SinRad(float angle);
float CosRad(float angle);
float TanRad(float angle);
float ASin(float value);
float ACos(float value);
float ATan(float value);
float ASinRad(float value);
float ACosRad(float value);
float ATanRad(float value);
float ATan2(float y, float x);
float ATan2Rad(float y, float x);
// Full-circle angle 0..360, clockwise from straight up on a y-down screen.
float ATanFull(float x, float y);
float ATanFullRad(float x, float y);

float Abs(float value);
float Sqrt(float value);
float Pow(float base, float exponent);
float Ln(float value);
float FMod(float a, float b);
int32_t Mod(int32_t a, int32_t b);
// NaN, infinities and values outside the 32-bit range give -2147483648.
int32_t Floor(float value);
int32_t Ceil(float value);
int32_t Trunc(float value);
int32_t Round(float value);  // halves to even
// Suspends the calling thread.
void Sleep(uint32_t milliseconds);

// The cubic Bezier with control values 0, c1, c2, 1, and its slope.
float BezierValue(float c1, float c2, float t);
float BezierSlope(float c1, float c2, float t);

// A 16-bit linear congruential generator (Random, RandomSign) and a Mersenne twister (Random2).
void SetRandomSeed(uint32_t seed);
uint32_t Random();                            // 0..65535
uint32_t Random(uint32_t from, uint32_t to);  // from..to within 0..65535
int32_t RandomSign(int32_t value);
void SetRandomSeed2(uint32_t seed);
uint32_t Random2();
int32_t Random2(int32_t from, int32_t to);  // min(from, to)..max(from, to)

// ============================================================================
// Files and folders
// ============================================================================

// A relative path is looked up in the write folder, then in the read folder (the program's
// folder); a leading "/" is the root of both, otherwise the current folder comes first; "\"
// is "/". "raw:" and an absolute path bypass both. A path with ":", "../" or "..\", or ending
// in a separator, is never found for reading; for writing, a path with "../" keeps only its
// file name, and missing folders are made. File and folder IDs of 0 mean failure.

uint32_t OpenToRead(const char* path);
void OpenToRead(uint32_t fileID, const char* path);
// append > 0 appends, else the file is emptied.
uint32_t OpenToWrite(const char* path, int append = 0);
void OpenToWrite(uint32_t fileID, const char* path, int append = 0);
void CloseFile(uint32_t fileID);
// 1 for an unknown ID, so that a read loop over it ends.
int IsFileAtEnd(uint32_t fileID);
int IsFileOpen(uint32_t fileID);
int GetFilePos(uint32_t fileID);
void SetFilePos(uint32_t fileID, int position);
int GetOpenFileSize(uint32_t fileID);

// Values are raw little-endian bytes: a byte, 4-byte integers and floats, strings ended by a
// 0 byte, prefixed strings after a 4-byte byte count, lines ended by CR LF.
int ReadByte(uint32_t fileID);
int ReadInteger(uint32_t fileID);
float ReadFloat(uint32_t fileID);
char* ReadLine(uint32_t fileID);
char* ReadString(uint32_t fileID);
char* ReadPrefixedString(uint32_t fileID);
void WriteByte(uint32_t fileID, int value);
void WriteInteger(uint32_t fileID, int value);
void WriteFloat(uint32_t fileID, float value);
void WriteLine(uint32_t fileID, const char* text);
void WriteString(uint32_t fileID, const char* text);
void WritePrefixedString(uint32_t fileID, const char* text);

int GetFileExists(const char* path);
// Writes count 4-byte integers to a file of that path when there is none yet.
void CreateDefaultIntegerFile(const char* path, int count, const int* values);
// Deletes a "raw:" file or a file of the write folder; files of the read folder stay.
void DeleteFile(const char* path);

char* GetReadPath();
char* GetWritePath();
// The write folder as built at start-up.
void RestoreWritePath();
// Set before start-up: a write-folder level of at most 30 bytes.
void SetCompanyName(const char* name);
int IsAbsolutePath(const char* path);
char* JoinPaths(const char* first, const char* second);
// Resolves "." and ".." where it can; an empty folder name gives an empty string.
char* SimplifyPath(const char* path);

// The current folder inside the read and write folders: empty, or names each ending in "/".
int SetFolder(const char* path);
char* GetFolder();
char* GetCurrentDir();
// Folders are made and deleted in the current folder of the write folder ("raw:" anywhere).
int MakeFolder(const char* name);
void DeleteFolder(const char* name);

// The current folder's names in both folders. Modes: 0 those in the read folder, 1 those in
// the write folder, others all. Names found only in the write folder come first.
int GetFileCount(int mode = 2);
int GetFolderCount(int mode = 2);
char* GetFirstFile(int mode = 2);
char* GetNextFile();
char* GetFirstFolder(int mode = 2);
char* GetNextFolder();

// A snapshot of the names in an absolute folder.
uint32_t OpenRawFolder(const char* path);
void CloseRawFolder(uint32_t folderID);
int GetRawFolderNumFiles(uint32_t folderID);
int GetRawFolderNumFolders(uint32_t folderID);
char* GetRawFolderFileName(uint32_t folderID, int index);
char* GetRawFolderFolderName(uint32_t folderID, int index);

int CountWindowsDrives();
char* GetWindowsDrive(int index);

// The open-file dialog. With fullPath 1 the chosen path; otherwise the file is copied into the
// current folder of the write folder and its name is returned. Empty when nothing was chosen.
char* ChooseRawFile(const char* filter, int fullPath = 0);

// ============================================================================
// Platform services
// ============================================================================

// Local notifications 1 to 100, kept as files at the root of the write folder until their due
// time (Unix seconds) has passed; this platform shows nothing. Other numbers are reported and
// give 0, an empty text or nothing. A due time already past sets nothing.
void SetLocalNotification(int notificationID, int dueTime, const char* message);
void SetLocalNotification(int notificationID, int dueTime, const char* message, const char* extra);
void CancelLocalNotification(int notificationID);
int GetLocalNotificationExists(int notificationID);
int GetLocalNotificationTime(int notificationID);  // 0 when there is none
char* GetLocalNotificationMessage(int notificationID);

// 40 upper-case hexadecimal digits, the same on every run on one machine.
char* GetDeviceID();
bool GetDeviceID(ZYRString& out);
char* GetDeviceBaseName();  // "linux"
char* GetDeviceType();      // the kernel release
// The ISO 639 language code of the user's locale (such as "en"), at most 4 characters; empty
// when the locale names none.
char* GetDeviceLanguage();
// The user's documents folder, made when missing; the write folder when there is none.
char* GetDocumentsPath();
int GetNumProcessors();
// 1 while a network interface other than the loopback is up.
int GetInternetState();
char* GetAppName();
void GetAppName(ZYRString& out);

// Plain text, bytes unchanged; empty when the clipboard cannot be had or holds no text.
char* GetClipboardText();
void SetClipboardText(const char* text);

// Starts the program, found as "raw:" path or in the read folder (never the write folder), else
// by the name as given (searched on PATH), with the arguments that the parameters spell by the
// Windows quoting rules; no shell runs. Returns its process ID, or 0 with a warning.
uint32_t RunApp(const char* path, const char* parameters);
int GetAppRunning(uint32_t processID);
void TerminateApp(uint32_t processID);
// Opens a web address (http:// is put in front of one without ":") with the user's browser;
// addresses other than http and https are refused with a warning.
void OpenBrowser(const char* address);
// Opens a file found as "raw:" path or in the read folder with the user's program for it.
void OpenFileWithShell(const char* path);

// Stored, clamped to 0..2, and returned; nothing reads it on this platform.
int SetAssetsMode(int mode);
// Values are not shared between programs here: a copy of the default text.
char* LoadSharedVariable(const char* name, const char* defaultValue);
// Kept for other platforms; without effect here.
void SetPlatformOption(int option);

// Removed commands: each says once per run that it is gone, and does nothing.
void Break();
void EnableClearColor(int enable);
void EnableClearDepth(int enable);
char* GetCL();          // an empty text
char* GetDeviceName();  // an empty text
void NotificationCreate(const char* title, const char* message, const char* data);
void SetIntendedDeviceSize(int width, int height);
void SetRawWritePath(const char* path);
void SetSortCreated(int sort);
void SetSortDepth(int sort);
void SetSortTextures(int sort);
void SetSortTransparentDepth(int sort);
void SetTransitionMode(int mode);

// ============================================================================
// Memblocks
// ============================================================================

// A memblock is a block of raw bytes named by an ID, zero-filled when created. Values are stored
// little-endian and unaligned at byte offsets; an access that does not lie wholly inside the
// memblock is reported and reads 0 (or an empty text) or writes nothing.

// At most 100,000,000 bytes. The issued-ID form returns its ID even when creation fails.
uint32_t CreateMemblock(uint32_t size);
void CreateMemblock(uint32_t memblockID, uint32_t size);
// The file's whole content, with no size limit.
uint32_t CreateMemblockFromFile(const char* path);
void CreateMemblockFromFile(uint32_t memblockID, const char* path);
// Writes all bytes, with no header, to a new or emptied file of the write folder ("raw:" anywhere).
void CreateFileFromMemblock(const char* path, uint32_t memblockID);
void DeleteMemblock(uint32_t memblockID);
int GetMemblockExists(uint32_t memblockID);
// Null for an unknown ID.
uint8_t* GetMemblockPtr(uint32_t memblockID);
uint32_t GetMemblockSize(uint32_t memblockID);

int GetMemblockByte(uint32_t memblockID, uint32_t offset);        // 0..255
int GetMemblockByteSigned(uint32_t memblockID, uint32_t offset);  // -128..127
int GetMemblockShort(uint32_t memblockID, uint32_t offset);
int GetMemblockInt(uint32_t memblockID, uint32_t offset);
float GetMemblockFloat(uint32_t memblockID, uint32_t offset);
// The length bytes from offset; a 0 byte among them ends the text early.
char* GetMemblockString(uint32_t memblockID, uint32_t offset, uint32_t length);
// Values out of the type's range are clamped to it.
void SetMemblockByte(uint32_t memblockID, uint32_t offset, int value);
void SetMemblockByteSigned(uint32_t memblockID, uint32_t offset, int value);
void SetMemblockShort(uint32_t memblockID, uint32_t offset, int value);
void SetMemblockInt(uint32_t memblockID, uint32_t offset, int value);
void SetMemblockFloat(uint32_t memblockID, uint32_t offset, float value);
// The text's bytes and a 0 terminator.
void SetMemblockString(uint32_t memblockID, uint32_t offset, const char* text);
// Source and destination may be one memblock; overlapping ranges copy as through a buffer.
void CopyMemblock(uint32_t fromID, uint32_t toID, uint32_t fromOffset, uint32_t toOffset, uint32_t size);

// One attribute of one vertex (from 0) of a memblock that holds a mesh. The colour channels are
// clamped to 0..255 and stored as the bytes red, green, blue, alpha.
void SetMeshMemblockVertexPosition(uint32_t memblockID, uint32_t vertex, float x, float y, float z);
void SetMeshMemblockVertexNormal(uint32_t memblockID, uint32_t vertex, float x, float y, float z);
void SetMeshMemblockVertexUV(uint32_t memblockID, uint32_t vertex, float u, float v);
void SetMeshMemblockVertexColor(uint32_t memblockID, uint32_t vertex, int red, int green, int blue, int alpha);
// Reads of the same; 0 after a report. The vertex index is bounded by the memblock's size only.
float GetMeshMemblockVertexX(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexY(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexZ(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexNormalX(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexNormalY(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexNormalZ(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexU(uint32_t memblockID, uint32_t vertex);
float GetMeshMemblockVertexV(uint32_t memblockID, uint32_t vertex);
int GetMeshMemblockVertexRed(uint32_t memblockID, uint32_t vertex);
int GetMeshMemblockVertexGreen(uint32_t memblockID, uint32_t vertex);
int GetMeshMemblockVertexBlue(uint32_t memblockID, uint32_t vertex);
int GetMeshMemblockVertexAlpha(uint32_t memblockID, uint32_t vertex);

// ============================================================================
// Zip archives
// ============================================================================

// Archives are made in the write folder ("raw:" anywhere) and replace an existing file. Entries
// of already compressed kinds (.mp3 .m4a .jpg .png .gif .wav .ogg .mpg .mpeg .mp4 .m4v .dat .zip,
// in any case) are stored, others deflated. An archive is complete only once closed.
uint32_t CreateZip(const char* path);
// The ID stays taken even when the archive cannot be made; closing it then succeeds.
void CreateZip(uint32_t zipID, const char* path);
void AddZipEntry(uint32_t zipID, const char* sourcePath, const char* entryName);
void CloseZip(uint32_t zipID);

// Extracts a whole archive into a folder of the write folder ("raw:" anywhere); folders come
// into being with the files in them. Entries named outside the folder, and entries that cannot
// be opened, read or written, are skipped with a warning each. Password-protected entries are
// never decrypted: they are always skipped. 1 when every entry was extracted.
int ExtractZip(const char* zipPath, const char* targetFolder, const char* password = nullptr);
// One extraction at a time in the background; a call while one runs does nothing. An empty
// password means none.
void ExtractZipASync(const char* zipPath, const char* targetFolder, const char* password);
int GetZipExtractComplete();
// 0..100; the last value stays after the run.
float GetZipExtractProgress();
// The run ends after the entry it is on; files extracted by then stay.
void CancelZipExtract();

// ============================================================================
// Date and time
// ============================================================================

// Calendar fields are UTC on the proleptic Gregorian calendar; only the current date, time and
// weekday are local.
int32_t GetUnixTime();
int64_t GetUnixTime64();
int GetYearFromUnix(int32_t unixTime);
int GetYearFromUnix64(int64_t unixTime);
int GetMonthFromUnix(int32_t unixTime);
int GetMonthFromUnix64(int64_t unixTime);
int GetDayFromUnix(int32_t unixTime);
int GetDayFromUnix64(int64_t unixTime);
int GetHoursFromUnix(int32_t unixTime);
int GetHoursFromUnix64(int64_t unixTime);
int GetMinutesFromUnix(int32_t unixTime);
int GetMinutesFromUnix64(int64_t unixTime);
int GetSecondsFromUnix(int32_t unixTime);
int GetSecondsFromUnix64(int64_t unixTime);
// The 32-bit form wraps modulo 2^32 outside its range.
int32_t GetUnixFromDate(int year, int month, int day, int hours, int minutes, int seconds);
int64_t GetUnixFromDate64(int year, int month, int day, int hours, int minutes, int seconds);
int GetLeapYear(int year);
char* GetCurrentDate();
char* GetCurrentTime();
int GetDayOfWeek();

// ============================================================================
// Sounds and music
// ============================================================================

// Sounds live in slots 1..299 and are held whole as PCM, read from WAV files, from Ogg Vorbis
// files (decoded at load) or from memblocks. Every play of a sound is an instance with an ID of
// its own; an instance that has stopped or finished is unknown at once (setters ignore it,
// getters give 0). Without an audio device sounds still load, but playing gives 0.

// The free-ID forms return the ID they chose even when the file then fails to load.
uint32_t LoadSound(const char* file);
uint32_t LoadSound(const ZYRString& file);
void LoadSound(uint32_t soundID, const char* file);
void LoadSound(uint32_t soundID, const ZYRString& file);
uint32_t LoadSoundOGG(const char* file);
uint32_t LoadSoundOGG(const ZYRString& file);
void LoadSoundOGG(uint32_t soundID, const char* file);
void LoadSoundOGG(uint32_t soundID, const ZYRString& file);
// As a 16-byte-format WAV file of the sound's own format.
void SaveSound(uint32_t soundID, const char* file);
// 0 deletes every sound.
void DeleteSound(uint32_t soundID);
int GetSoundExists(uint32_t soundID);
// Both give the number of playing instances of the sound.
uint32_t GetSoundInstances(uint32_t soundID);
uint32_t GetSoundsPlaying(uint32_t soundID);

// Volume 0..100; loop 0 plays once, 1 repeats until stopped, n above 1 plays n times. Returns the
// instance ID, or 0. The fourth argument has no effect.
uint32_t PlaySound(uint32_t soundID, int volume = 100, int loop = 0, int reserved = 0);
// 0 stops every sound.
void StopSound(uint32_t soundID);
// Applies to every instance, now and later: an instance's level is system volume x its volume.
void SetSoundSystemVolume(int volume);
// The rate limits of the instances: 1/1024 and 1024 with an audio device, else 1.
float GetSoundMinRate();
float GetSoundMaxRate();

void StopSoundInstance(uint32_t instanceID);
void SetSoundInstanceVolume(uint32_t instanceID, int volume);
// The playback-rate ratio, clamped to the rate limits.
void SetSoundInstanceRate(uint32_t instanceID, float rate);
// -1 all left .. 1 all right.
void SetSoundInstanceBalance(uint32_t instanceID, float balance);
int GetSoundInstancePlaying(uint32_t instanceID);
int GetSoundInstanceVolume(uint32_t instanceID);
float GetSoundInstanceRate(uint32_t instanceID);
// The passes the instance has completed.
int GetSoundInstanceLoop(uint32_t instanceID);

// A sound memblock: channels (u16), bits per sample (u16), samples per second (i32), frame count
// (u32), then the samples. A sound ID in use has its samples replaced (its instances stop). The
// free-ID forms return the chosen ID whatever became of the creation.
uint32_t CreateSoundFromMemblock(uint32_t memblockID);
void CreateSoundFromMemblock(uint32_t soundID, uint32_t memblockID);
uint32_t CreateMemblockFromSound(uint32_t soundID);
void CreateMemblockFromSound(uint32_t memblockID, uint32_t soundID);

// Streamed Ogg Vorbis music, registered by ID (issued IDs start above 100000). A music shorter
// than half a second is refused: load it as a sound. Loop 0 plays once, 1 repeats until
// stopped, n above 1 plays n passes; every pass after the first runs from the loop start.
uint32_t LoadMusicOGG(const char* file);
void LoadMusicOGG(uint32_t musicID, const char* file);
void DeleteMusicOGG(uint32_t musicID);
int GetMusicExistsOGG(uint32_t musicID);
void PlayMusicOGG(uint32_t musicID, int loop = 0);
void PauseMusicOGG(uint32_t musicID);
void ResumeMusicOGG(uint32_t musicID);
void StopMusicOGG(uint32_t musicID);
// 1 while playing, also while paused.
int GetMusicPlayingOGG(uint32_t musicID);
float GetMusicDurationOGG(uint32_t musicID);
float GetMusicPositionOGG(uint32_t musicID);
// The passes completed.
int GetMusicLoopCountOGG(uint32_t musicID);
// Mode 1 moves by seconds from the position, any other mode goes to seconds.
void SeekMusicOGG(uint32_t musicID, float seconds, int mode);
void SetMusicLoopCountOGG(uint32_t musicID, int loop);
// Seconds; a start below 0 is the file's start, an end of 0 or below its end.
void SetMusicLoopTimesOGG(uint32_t musicID, float startSeconds, float endSeconds);
void SetMusicVolumeOGG(uint32_t musicID, int volume);
void SetMusicSystemVolumeOGG(int volume);

// Music files that the platform's media framework plays, in slots 1..49, one at a time; a play
// may go through a range of slots in order, once or looping. Deprecated in favour of the OGG
// music; nothing plays without a main window.
uint32_t LoadMusic(const char* file);
void LoadMusic(uint32_t musicID, const char* file);
void DeleteMusic(uint32_t musicID);
int GetMusicExists(uint32_t musicID);
// Without an ID every slot plays in turn, looping, from the first that holds a file.
void PlayMusic();
void PlayMusic(uint32_t musicID);
void PlayMusic(uint32_t musicID, int loop);
void PlayMusic(uint32_t musicID, int loop, uint32_t startID, uint32_t endID);
void PauseMusic();
void ResumeMusic();
void StopMusic();
// The ID of the file playing (also while paused), or 0.
uint32_t GetMusicPlaying();
float GetMusicDuration(uint32_t musicID);
float GetMusicPosition();
// Mode 0 goes to seconds, any other mode moves by seconds.
void SeekMusic(float seconds, int mode);
void SetMusicFileVolume(uint32_t musicID, int volume);
void SetMusicSystemVolume(int volume);
// The main window's procedure passes the media graph's notices here; null means the one manager.
void HandleMusicEvents(void* manager);

// Pauses a playing music file, stops every sound instance and pauses every playing OGG music and
// a playing video; resuming brings back what was paused here (an OGG music the user had paused
// stays paused).
void PauseAllMedia();
int ResumeAllMedia();

// ============================================================================
// Video
// ============================================================================

// One video at a time, played into an image (or shown on the screen by an internal sprite) and
// converted and uploaded once per frame by UpdateVideo, which Swap calls. Positions are seconds.
int LoadVideo(const char* file);  // 1 when the file can be played
void PlayVideoToImage(uint32_t imageID);
void PlayVideo();
void PauseVideo();
void ResumeVideo();
void StopVideo();
void DeleteVideo();
float GetVideoDuration();
float GetVideoWidth();  // -1 while unknown
float GetVideoHeight();
int GetVideoPlaying();
float GetVideoPosition();
void SetVideoDimensions(float x, float y, float width, float height);  // once the window exists
void SetVideoPosition(float seconds);
void SetVideoVolume(float volume);  // 0 to 100
void UpdateVideo();
void HandleVideoEvents();  // the main window's message 0x8002; UpdateVideo reads them too
// Opens the video site's page of the video in the browser; the first argument is not used.
void PlayYoutubeVideo(const char* developerKey, const char* videoID, float startSeconds);

// ============================================================================
// Input: keyboard, mouse, pointer and the per-frame update
// ============================================================================

// Keys are the virtual-key codes 0-255 and the engine's own codes: 257-262 left and right Shift,
// Ctrl and Alt; 263-272 the main keyboard's digits 0-9 (48-57 stand for a digit on either
// keyboard). Codes of 512 and above are refused with a warning.
// A key that goes down and up between two input updates reads as pressed for one frame and as
// released in the next.

// The key codes by name. kKeyShift, kKeyCtrl and kKeyAlt read the key on either side,
// kKeyLeftShift to kKeyRightAlt one side; kKey0 to kKey9 read a digit on either keyboard,
// kKeyMainDigit0 + n (n = 0-9) the main keyboard's alone.
inline constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18;
inline constexpr int kKeyEscape = 27, kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;
inline constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46;
inline constexpr int kKey0 = 48, kKey1 = 49, kKey2 = 50, kKey3 = 51, kKey4 = 52;
inline constexpr int kKey5 = 53, kKey6 = 54, kKey7 = 55, kKey8 = 56, kKey9 = 57;
inline constexpr int kKeyA = 65, kKeyB = 66, kKeyC = 67, kKeyD = 68, kKeyE = 69, kKeyF = 70, kKeyG = 71;
inline constexpr int kKeyH = 72, kKeyI = 73, kKeyJ = 74, kKeyK = 75, kKeyL = 76, kKeyM = 77, kKeyN = 78;
inline constexpr int kKeyO = 79, kKeyP = 80, kKeyQ = 81, kKeyR = 82, kKeyS = 83, kKeyT = 84, kKeyU = 85;
inline constexpr int kKeyV = 86, kKeyW = 87, kKeyX = 88, kKeyY = 89, kKeyZ = 90;
inline constexpr int kKeyF1 = 112, kKeyF2 = 113, kKeyF3 = 114, kKeyF4 = 115, kKeyF5 = 116, kKeyF6 = 117;
inline constexpr int kKeyF7 = 118, kKeyF8 = 119, kKeyF9 = 120, kKeyF10 = 121, kKeyF11 = 122, kKeyF12 = 123;
inline constexpr int kKeyLeftShift = 257, kKeyRightShift = 258, kKeyLeftCtrl = 259, kKeyRightCtrl = 260;
inline constexpr int kKeyLeftAlt = 261, kKeyRightAlt = 262, kKeyMainDigit0 = 263;

// Platform input events, sent by the window procedure. Mouse positions are window client
// pixels; mice 0-3 (only mouse 0 is fed here), higher indices are ignored.
void KeyDown(uint32_t key);
void KeyUp(uint32_t key);
void MouseMove(uint32_t mouse, int x, int y);
// A left press is first offered to the on-screen controls; one that takes it captures the
// mouse until the button goes up, hiding the press from the raw commands and the pointer.
void MouseLeftButton(uint32_t mouse, int down);
void MouseRightButton(uint32_t mouse, int down);
void MouseMiddleButton(uint32_t mouse, int down);
void MouseFourthButton(uint32_t mouse, int down);
void MouseFifthButton(uint32_t mouse, int down);
void MouseWheel(uint32_t mouse, float delta);  // 3 a notch
// Touches by the platform's ID; a press is offered to the on-screen controls like a left click.
void TouchPressed(uint32_t id, int x, int y);
void TouchMoved(uint32_t id, int x, int y);
void TouchReleased(uint32_t id, int x, int y);

// Once a frame, first thing in Swap: settles the frame's input and makes the current state the
// previous one.
void UpdateInput();

int GetRawKeyPressed(uint32_t key);
int GetRawKeyReleased(uint32_t key);
int GetRawKeyState(uint32_t key);
int GetRawLastKey();
int GetKeyboardExists();  // 1
// Clears every key state (and restores the debug print text's defaults).
void ResetAllStates();

// Mouse 0; the button commands answer 0 while an on-screen control holds the mouse.
int GetRawMouseLeftPressed();
int GetRawMouseRightPressed();
int GetRawMouseMiddlePressed();
int GetRawMouseFourthPressed();
int GetRawMouseFifthPressed();
int GetRawMouseLeftReleased();
int GetRawMouseRightReleased();
int GetRawMouseMiddleReleased();
int GetRawMouseFourthReleased();
int GetRawMouseFifthReleased();
int GetRawMouseLeftState();
int GetRawMouseRightState();
int GetRawMouseMiddleState();
int GetRawMouseFourthState();
int GetRawMouseFifthState();
float GetRawMouseX();  // virtual units, also while captured
float GetRawMouseY();
float GetRawMouseWheel();
float GetRawMouseWheelDelta();  // since the last input update
int GetMouseExists();  // 1
void SetRawMouseVisible(int visible);
// Virtual units; nothing unless the main window has the keyboard focus.
void SetRawMousePosition(float x, float y);

// Touch events, up to 10 at once, each readable until the update after its release. IDs are the
// platform's, 0 being reported as 268435455; an unknown ID reads 0 (released: 1). Types: 1 a
// short tap, 2 a hold (over a second without moving), 3 a drag (moved beyond the sensitivity,
// 6 units until set); 0 while undecided. The iteration and count skip captured touches and,
// unless includeUnknown is above 0, undecided ones.
uint32_t GetRawFirstTouchEvent(int includeUnknown);
uint32_t GetRawNextTouchEvent();  // 0 at the end
int GetRawTouchCount(int includeUnknown);
float GetRawTouchCurrentX(uint32_t touchID);
float GetRawTouchCurrentY(uint32_t touchID);
float GetRawTouchLastX(uint32_t touchID);  // before the latest move
float GetRawTouchLastY(uint32_t touchID);
float GetRawTouchStartX(uint32_t touchID);
float GetRawTouchStartY(uint32_t touchID);
float GetRawTouchTime(uint32_t touchID);
int GetRawTouchType(uint32_t touchID);
int GetRawTouchReleased(uint32_t touchID);
int GetRawTouchValue(uint32_t touchID);
void SetRawTouchValue(uint32_t touchID, int value);
void SetRawTouchMoveSensitivity(int distance);
int GetMultiTouchExists();

// Game controllers 1-8, found once at start-up: DirectInput joysticks first, then XInput pads
// (buttons 1 A, 2 B, 3 X, 4 Y, 5 and 6 the shoulders, 7 back, 8 start, 9 and 10 the thumbs, 13-16
// the d-pad left, up, right, down; triggers on Z and RZ). Axes are -1..1 with y down; values
// below the raw dead zone (0.15) read 0. A controller that goes away stays, disconnected.
int GetRawJoystickExists(int joystick);
int GetRawJoystickConnected(int joystick);
char* GetRawJoystickName(int joystick);
float GetRawJoystickX(int joystick);
float GetRawJoystickY(int joystick);
float GetRawJoystickZ(int joystick);
float GetRawJoystickRX(int joystick);
float GetRawJoystickRY(int joystick);
float GetRawJoystickRZ(int joystick);
int GetRawJoystickSlider(int joystick, int n);  // n 0 or 1
int GetRawJoystickPOV(int joystick, int n);     // n 0 or 1; hundredths of a degree
// Buttons 1-64.
int GetRawJoystickButtonPressed(int joystick, int button);
int GetRawJoystickButtonReleased(int joystick, int button);
int GetRawJoystickButtonState(int joystick, int button);
void SetRawJoystickDeadZone(float value);
// Waits until the controllers attached at start-up are all found.
void CompleteRawJoystickDetection();
// Controller state a platform may push, by the controller's device: sticks 0 (x, y, z), 1 (rx,
// ry, rz) and 2 (z, rz), values clamped to -1..1; buttons 0-32.
void JoystickAxis(void* device, int stick, int axis, float value);
void JoystickButton(void* device, uint32_t button, int down);

// Virtual buttons 1-100 and virtual joysticks 1-4: on-screen controls placed by their centre,
// fixed to the screen and drawn over the 2D scene, that take mouse and touch presses (an
// inactive control takes none; a hidden one still does). A button reads as pressed while a
// finger or the left button holds it; a click inside one frame still presses it for that frame,
// while a touch that ends inside one frame never does. A joystick reads the holder's offset from
// its centre over half its width, at most length 1, with values below the virtual dead zone
// (0.15) as 0. Colours and alpha are 0-255.
void AddVirtualButton(int index, float x, float y, float size);  // size at least 1
void DeleteVirtualButton(int index);
int GetVirtualButtonExists(int index);
int GetVirtualButtonPressed(int index);
int GetVirtualButtonReleased(int index);
int GetVirtualButtonState(int index);
void SetVirtualButtonActive(int index, int active);
void SetVirtualButtonVisible(int index, int visible);
void SetVirtualButtonAlpha(int index, int alpha);
void SetVirtualButtonColor(int index, int red, int green, int blue);
void SetVirtualButtonPosition(int index, float x, float y);
void SetVirtualButtonSize(int index, float size);  // the height follows the picture
void SetVirtualButtonSize(int index, float width, float height);
// Image 0 brings back the built-in picture; the sprite keeps its width and takes the height of
// the image's proportions.
void SetVirtualButtonImageUp(int index, uint32_t imageID);
void SetVirtualButtonImageDown(int index, uint32_t imageID);
void SetVirtualButtonText(int index, const char* text);
void AddVirtualJoystick(int index, float x, float y, float size);
void DeleteVirtualJoystick(int index);
int GetVirtualJoystickExists(int index);
float GetVirtualJoystickX(int index);
float GetVirtualJoystickY(int index);
void SetVirtualJoystickActive(int index, int active);
void SetVirtualJoystickVisible(int index, int visible);
void SetVirtualJoystickAlpha(int index, int ringAlpha, int knobAlpha);
void SetVirtualJoystickPosition(int index, float x, float y);
void SetVirtualJoystickSize(int index, float size);  // ring and knob alike
void SetVirtualJoystickImageOuter(int index, uint32_t imageID);
void SetVirtualJoystickImageInner(int index, uint32_t imageID);
void SetVirtualJoystickDeadZone(float value);

// The pointer: mouse 0 and the touches that no control took.
int GetPointerPressed();
int GetPointerReleased();
int GetPointerState();
float GetPointerX();
float GetPointerY();

// The arrow keys as a stick in -1..1; the angle is clockwise from up, 0 for no direction.
float GetDirectionX();
float GetDirectionY();
float GetDirectionSpeed();
float GetDirectionAngle();

// The primary joystick: controller 1 (after its raw dead zone), else the W/A/S/D keys as a
// stick; values below the dead zone (0.15) read 0.
int GetJoystickExists();  // a controller was found
float GetJoystickX();
float GetJoystickY();
void SetJoystickDeadZone(float value);
void SetJoystickScreenPosition(float x, float y, float size);  // nothing while a keyboard exists
// Primary buttons 1-5: controller 1's buttons 1-5, else Space, E, R, Q and Ctrl.
int GetButtonPressed(int button);
int GetButtonReleased(int button);
int GetButtonState(int button);
void SetButtonScreenPosition(int button, float x, float y, float size);  // nothing while a keyboard exists

// Typed characters, sent by the window procedure: code points 32..0x10FFFF; others are ignored.
void CharDown(uint32_t codePoint);
// What was typed since the last call (UTF-8, at most about 1024 bytes), which is then emptied.
char* GetCharBuffer();
uint32_t GetCharBufferLength();  // bytes
uint32_t GetLastChar();
uint32_t GetPrevLastChar();  // 0 once a new character arrived, until the next input update

// The on-screen text input: a line editor over the darkened screen; Enter completes it, Escape
// cancels it with an empty text.
void StartTextInput();
void StartTextInput(const char* initialText);
void StopTextInput();  // reads as completed
char* GetTextInput();
uint32_t GetTextInput(ZYRString& out);
int GetTextInputCompleted();  // 1 from the end of an input until the next input update
int GetTextInputCancelled();
int GetTextInputState();  // 1 while no text input runs
void SetTextInputMaxChars(int count);  // 0 no limit
void SetTextInputLabel(const char* label);
void SetCursorBlinkTime(float seconds);  // the text input's cursor; edit boxes keep their own

// Edit boxes, by ID; an unknown ID is reported ("Edit box " + ID + " does not exist") and gives
// 0 or an empty text. Positions and sizes are world units, or screen units for a box fixed to the
// screen; colours 0..255. The keyboard edits the boxes with the focus; a press on a box gives it.
uint32_t CreateEditBox();
void CreateEditBox(uint32_t id);
void DeleteEditBox(uint32_t id);
uint32_t GetCurrentEditBox();  // the first box with the focus, 0 for none
int GetEditBoxExists(uint32_t id);
int GetEditBoxActive(uint32_t id);
int GetEditBoxChanged(uint32_t id);  // lost the focus since the last input update
int GetEditBoxCursorPosition(uint32_t id);
int GetEditBoxDepth(uint32_t id);
int GetEditBoxHasFocus(uint32_t id);
float GetEditBoxHeight(uint32_t id);
int GetEditBoxLines(uint32_t id);
char* GetEditBoxText(uint32_t id);
int GetEditBoxVisible(uint32_t id);
float GetEditBoxWidth(uint32_t id);
float GetEditBoxX(uint32_t id);
float GetEditBoxY(uint32_t id);
void FixEditBoxToScreen(uint32_t id, int mode);
void SetEditBoxActive(uint32_t id, int active);
void SetEditBoxBackgroundColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void SetEditBoxBackgroundImage(uint32_t id, uint32_t imageID);  // 0 or unknown: none
void SetEditBoxBorderColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void SetEditBoxBorderImage(uint32_t id, uint32_t imageID);  // 0 or unknown: none
void SetEditBoxBorderSize(uint32_t id, float size);
void SetEditBoxCursorBlinkTime(uint32_t id, float seconds);
void SetEditBoxCursorColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue);
void SetEditBoxCursorPosition(uint32_t id, int index);
void SetEditBoxCursorWidth(uint32_t id, float width);
void SetEditBoxDepth(uint32_t id, int depth);
void SetEditBoxExtendedFontImage(uint32_t id, uint32_t imageID);
void SetEditBoxFocus(uint32_t id, int focus);
void SetEditBoxFont(uint32_t id, uint32_t fontID);  // 0: the built-in TrueType font
void SetEditBoxFontImage(uint32_t id, uint32_t imageID);  // 0: the edit boxes' default font image
void SetEditBoxInputType(uint32_t id, int type);
void SetEditBoxMaxChars(uint32_t id, uint32_t count);  // 0 no limit
void SetEditBoxMaxLines(uint32_t id, uint32_t count);  // 0 no limit
void SetEditBoxMultiLine(uint32_t id, int multiLine);
void SetEditBoxPasswordMode(uint32_t id, int mode);  // only 1 is on
void SetEditBoxPosition(uint32_t id, float x, float y);
void SetEditBoxScissor(uint32_t id, float x1, float y1, float x2, float y2);  // all 0: none
void SetEditBoxSize(uint32_t id, float width, float height);
void SetEditBoxText(uint32_t id, const char* text);
void SetEditBoxTextColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue);
void SetEditBoxTextSize(uint32_t id, float size);
void SetEditBoxUseAlternateInput(uint32_t id, int mode);
void SetEditBoxVisible(uint32_t id, int visible);
void SetEditBoxWrapMode(uint32_t id, int mode);  // 1 wraps and scrolls as a multi-line box

// ============================================================================
// Sensors and location
// ============================================================================

// Platform input events: each stores its readings (the sensor callbacks may call them from their
// own thread).
void Accelerometer(float x, float y, float z);  // g
void GyroSensor(float x, float y, float z);     // degrees per second
void MagneticSensor(float x, float y, float z);  // milligauss
void LightSensor(float lux);
void ProximitySensor(float distance);
void RotationSensor(float x, float y, float z, float w);
void GPS(float longitude, float latitude, float altitude);

int GetAccelerometerExists();
int GetGyroSensorExists();
int GetMagneticSensorExists();
int GetLightSensorExists();
int GetProximitySensorExists();
int GetRotationVectorSensorExists();
int GetGPSSensorExists();
// X and Y of the accelerometer and gyroscope are turned to the display orientation (0 outside 1-4).
float GetRawAccelX();
float GetRawAccelY();
float GetRawAccelZ();
float GetRawGyroVelocityX();
float GetRawGyroVelocityY();
float GetRawGyroVelocityZ();
float GetRawMagneticX();
float GetRawMagneticY();
float GetRawMagneticZ();
float GetRawLightLevel();
float GetRawProximityDistance();
// The stored rotation vector as w, -x, -y, z.
float GetRawRotationVectorW();
float GetRawRotationVectorX();
float GetRawRotationVectorY();
float GetRawRotationVectorZ();
// The device rotation turned to the screen: the identity outside orientations 1-4.
float GetRawRotationVectorW2();
float GetRawRotationVectorX2();
float GetRawRotationVectorY2();
float GetRawRotationVectorZ2();
void StartGPSTracking();
void StopGPSTracking();
// While tracking each read asks for a new position first; otherwise the last one read.
float GetRawGPSLatitude();
float GetRawGPSLongitude();
float GetRawGPSAltitude();

// ============================================================================
// Device camera and image capture
// ============================================================================

// 1 when a capture device exists (the camera index of the other commands plays no part).
int GetNumDeviceCameras();
// 1 while the capture screen is open or when the video-input category has a device.
int GetCameraStatus();
// Streams the camera into a new image imageID, copied once per frame by Swap; imageID 0 stops
// streaming and deletes that image. 1 on success.
int SetDeviceCameraToImage(uint32_t cameraIndex, uint32_t imageID);
void DeviceCameraUpdate();
// Opens the capture screen (1; also when it is open already), where the engine runs no frames
// until "Capture" or "Cancel" closes it.
int ShowImageCaptureScreen();
int IsCapturingImage();
// The current frame as a new image, replacing one not fetched yet.
void CaptureImage();
void CancelImageCapture();
void CaptureImageFinished(int success);
// The captured image's ID, once; the caller owns the image. 0 while capturing.
uint32_t GetCapturedImage();

// ============================================================================
// 2D animation: tweens and tween chains
// ============================================================================

// Interpolation codes of the tween property commands; any other code switches a property off.
int TweenLinear();
int TweenSmooth1();
int TweenSmooth2();
int TweenEaseIn1();
int TweenEaseIn2();
int TweenEaseOut1();
int TweenEaseOut2();
int TweenBounce();
int TweenOvershoot();

// Steps every running tween by delta seconds, freeing those that reach their end, then every
// tween chain. Nothing advances without it.
void UpdateAllTweens(float delta);
// The master reset's share: every running tween, tween and tween chain is deleted.
void DeleteAllTweens();

// Tweens of six kinds. The forms without an ID return an issued one (which names no tween when
// the duration is refused); durations are seconds above 0.
uint32_t CreateTweenSprite(float duration);
void CreateTweenSprite(uint32_t tweenID, float duration);
uint32_t CreateTweenText(float duration);
void CreateTweenText(uint32_t tweenID, float duration);
uint32_t CreateTweenChar(float duration);
void CreateTweenChar(uint32_t tweenID, float duration);
uint32_t CreateTweenObject(float duration);
void CreateTweenObject(uint32_t tweenID, float duration);
uint32_t CreateTweenCamera(float duration);
void CreateTweenCamera(uint32_t tweenID, float duration);
uint32_t CreateTweenCustom(float duration);
void CreateTweenCustom(uint32_t tweenID, float duration);
// Removes the tween from every chain and stops every instance of it.
void DeleteTween(uint32_t tweenID);

int GetTweenExists(uint32_t tweenID);
int GetTweenSpriteExists(uint32_t tweenID);
int GetTweenTextExists(uint32_t tweenID);
int GetTweenCharExists(uint32_t tweenID);
int GetTweenObjectExists(uint32_t tweenID);
int GetTweenCameraExists(uint32_t tweenID);
int GetTweenCustomExists(uint32_t tweenID);

// Playing starts a new instance, newest first, after delay seconds; pause, resume, stop and
// update act on the newest instance of the tween on the target (stop: on every one) and are
// silent. Playing is 1 while an instance waits, runs or is paused, or a chain's current item
// holds the tween on the target.
void PlayTweenSprite(uint32_t tweenID, uint32_t spriteID, float delay);
void PauseTweenSprite(uint32_t tweenID, uint32_t spriteID);
void ResumeTweenSprite(uint32_t tweenID, uint32_t spriteID);
void StopTweenSprite(uint32_t tweenID, uint32_t spriteID);
void UpdateTweenSprite(uint32_t tweenID, uint32_t spriteID, float delta);
int GetTweenSpritePlaying(uint32_t tweenID, uint32_t spriteID);

void PlayTweenText(uint32_t tweenID, uint32_t textID, float delay);
void PauseTweenText(uint32_t tweenID, uint32_t textID);
void ResumeTweenText(uint32_t tweenID, uint32_t textID);
void StopTweenText(uint32_t tweenID, uint32_t textID);
void UpdateTweenText(uint32_t tweenID, uint32_t textID, float delta);
int GetTweenTextPlaying(uint32_t tweenID, uint32_t textID);

// A negative character index matches every character (resume always does).
void PlayTweenChar(uint32_t tweenID, uint32_t textID, int charIndex, float delay);
void PauseTweenChar(uint32_t tweenID, uint32_t textID, int charIndex);
void ResumeTweenChar(uint32_t tweenID, uint32_t textID);
void StopTweenChar(uint32_t tweenID, uint32_t textID, int charIndex);
void UpdateTweenChar(uint32_t tweenID, uint32_t textID, int charIndex, float delta);
int GetTweenCharPlaying(uint32_t tweenID, uint32_t textID, int charIndex);

void PlayTweenObject(uint32_t tweenID, uint32_t objectID, float delay);
void PauseTweenObject(uint32_t tweenID, uint32_t objectID);
void ResumeTweenObject(uint32_t tweenID, uint32_t objectID);
void StopTweenObject(uint32_t tweenID, uint32_t objectID);
void UpdateTweenObject(uint32_t tweenID, uint32_t objectID, float delta);
int GetTweenObjectPlaying(uint32_t tweenID, uint32_t objectID);

void PlayTweenCamera(uint32_t tweenID, uint32_t cameraID, float delay);
void PauseTweenCamera(uint32_t tweenID, uint32_t cameraID);
void ResumeTweenCamera(uint32_t tweenID, uint32_t cameraID);
void StopTweenCamera(uint32_t tweenID, uint32_t cameraID);
void UpdateTweenCamera(uint32_t tweenID, uint32_t cameraID, float delta);
int GetTweenCameraPlaying(uint32_t tweenID, uint32_t cameraID);

void PlayTweenCustom(uint32_t tweenID, float delay);
void PauseTweenCustom(uint32_t tweenID);
void ResumeTweenCustom(uint32_t tweenID);
void StopTweenCustom(uint32_t tweenID);
void UpdateTweenCustom(uint32_t tweenID, float delta);
int GetTweenCustomPlaying(uint32_t tweenID);
// The custom tween's present values (0 before any play; they keep their last value).
float GetTweenCustomFloat1(uint32_t tweenID);
float GetTweenCustomFloat2(uint32_t tweenID);
float GetTweenCustomFloat3(uint32_t tweenID);
float GetTweenCustomFloat4(uint32_t tweenID);
int GetTweenCustomInteger1(uint32_t tweenID);
int GetTweenCustomInteger2(uint32_t tweenID);
int GetTweenCustomInteger3(uint32_t tweenID);
int GetTweenCustomInteger4(uint32_t tweenID);

// Property records: begin, end and an interpolation code (other codes switch the property off).
// Running instances and chain items use the new record from their next update on.
void SetTweenDuration(uint32_t tweenID, float duration);
void SetTweenSpriteX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteXByOffset(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteYByOffset(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteAngle(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteSizeX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteSizeY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenSpriteRed(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenSpriteGreen(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenSpriteBlue(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenSpriteAlpha(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenTextX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextAngle(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextSize(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextSpacing(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextLineSpacing(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenTextRed(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenTextGreen(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenTextBlue(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenTextAlpha(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCharX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCharY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCharAngle(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCharRed(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCharGreen(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCharBlue(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCharAlpha(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenObjectX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectZ(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectAngleX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectAngleY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectAngleZ(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectScaleX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectScaleY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectScaleZ(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenObjectRed(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenObjectGreen(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenObjectBlue(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenObjectAlpha(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCameraX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraZ(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraAngleX(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraAngleY(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraAngleZ(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCameraFOV(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCustomFloat1(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCustomFloat2(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCustomFloat3(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCustomFloat4(uint32_t tweenID, float begin, float end, int interpolation);
void SetTweenCustomInteger1(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCustomInteger2(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCustomInteger3(uint32_t tweenID, int begin, int end, int interpolation);
void SetTweenCustomInteger4(uint32_t tweenID, int begin, int end, int interpolation);

// Tween chains: items run one after another, each after its delay; a negative update runs the
// chain backwards. Only create, add and play report.
uint32_t CreateTweenChain();
void CreateTweenChain(uint32_t chainID);
void DeleteTweenChain(uint32_t chainID);
void ClearTweenChain(uint32_t chainID);
void AddTweenChainSprite(uint32_t chainID, uint32_t tweenID, uint32_t spriteID, float delay);
void AddTweenChainText(uint32_t chainID, uint32_t tweenID, uint32_t textID, float delay);
void AddTweenChainChar(uint32_t chainID, uint32_t tweenID, uint32_t textID, int charIndex, float delay);
void AddTweenChainObject(uint32_t chainID, uint32_t tweenID, uint32_t objectID, float delay);
void AddTweenChainCamera(uint32_t chainID, uint32_t tweenID, uint32_t cameraID, float delay);
void AddTweenChainCustom(uint32_t chainID, uint32_t tweenID, float delay);
// Starts from 0 when stopped, resumes when paused.
void PlayTweenChain(uint32_t chainID);
void PauseTweenChain(uint32_t chainID);
void StopTweenChain(uint32_t chainID);
void SetTweenChainTime(uint32_t chainID, float time);
void UpdateTweenChain(uint32_t chainID, float delta);
int GetTweenChainPlaying(uint32_t chainID);
float GetTweenChainEndTime(uint32_t chainID);

// ============================================================================
// 2D animation: particle emitters
// ============================================================================

// Emitters release particles at a frequency into a ring of slots and draw the live ones as one
// batch at their depth in the 2D draw list. A new emitter draws nothing until it has a size.
// A command given a value that is not a finite number changes nothing and warns "Failed to ...,
// the values must be finite numbers"; so does UpdateParticles given a step over 1,000,000 seconds
// (about 11 days: no frame or catch-up is that long).
uint32_t CreateParticles(float x, float y);
void CreateParticles(uint32_t id, float x, float y);
void DeleteParticles(uint32_t id);
int GetParticlesExists(uint32_t id);
// Particle quads drawn since the render step last began.
int GetParticleDrawnQuadCount();
// The frame's 2D update: every emitter, in registry order, after the sprites.
void UpdateAllParticles(float seconds);
// The master reset's share: every emitter is deleted.
void DeleteAllParticles();
// Image 0 removes the image; angles are degrees unless the name ends in Rad; colours 0-255.
void SetParticlesImage(uint32_t id, uint32_t imageID);
void AddParticlesColorKeyFrame(uint32_t id, float time, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
void AddParticlesForce(uint32_t id, float start, float end, float x, float y);
void AddParticlesScaleKeyFrame(uint32_t id, float time, float scale);
void ClearParticlesColors(uint32_t id);
void ClearParticlesForces(uint32_t id);
void ClearParticlesScales(uint32_t id);
void DrawParticles(uint32_t id);
void FixParticlesToScreen(uint32_t id, int mode);
int GetParticlesActive(uint32_t id);
float GetParticlesAngle(uint32_t id);
float GetParticlesAngleRad(uint32_t id);
int GetParticlesDepth(uint32_t id);
float GetParticlesDirectionX(uint32_t id);
float GetParticlesDirectionY(uint32_t id);
float GetParticlesFrequency(uint32_t id);
float GetParticlesLife(uint32_t id);
int GetParticlesMaxReached(uint32_t id);
float GetParticlesSize(uint32_t id);
int GetParticlesVisible(uint32_t id);
float GetParticlesX(uint32_t id);
float GetParticlesY(uint32_t id);
void OffsetParticles(uint32_t id, float dx, float dy);
void ResetParticleCount(uint32_t id);
void SetParticlesActive(uint32_t id, int active);
void SetParticlesAngle(uint32_t id, float degrees);
void SetParticlesAngleRad(uint32_t id, float radians);
void SetParticlesColorInterpolation(uint32_t id, int on);
void SetParticlesDepth(uint32_t id, int depth);
void SetParticlesDirection(uint32_t id, float vx, float vy);
void SetParticlesFaceDirection(uint32_t id, int on);
void SetParticlesFrequency(uint32_t id, float perSecond);
void SetParticlesLife(uint32_t id, float seconds);
void SetParticlesMax(uint32_t id, int count);
void SetParticlesPosition(uint32_t id, float x, float y);
void SetParticlesRotationRange(uint32_t id, float a, float b);
void SetParticlesRotationRangeRad(uint32_t id, float a, float b);
void SetParticlesSize(uint32_t id, float size);
void SetParticlesStartZone(uint32_t id, float x1, float y1, float x2, float y2);
void SetParticlesTransparency(uint32_t id, int mode);
void SetParticlesVelocityRange(uint32_t id, float a, float b);
void SetParticlesVisible(uint32_t id, int visible);
void UpdateParticles(uint32_t id, float seconds);

// ============================================================================
// 2D skeletons
// ============================================================================

// Skeletons by ID, drawn in the 2D draw list at their depth and advanced by the 2D update.
// A position, angle, bone pose, speed or frame time that is not a finite number changes nothing and
// warns "Failed to ..., the values must be finite numbers"; so does a frame time over 1,000,000
// seconds (about 11 days: no animation is that long, and a float there counts sixteenths of one).
uint32_t CreateSkeleton2D();
void CreateSkeleton2D(uint32_t id);
void DeleteSkeleton2D(uint32_t id);  // an unknown ID is ignored
// Mode not 0 draws the skeleton's own sprites in screen coordinates, 0 in the world view.
// Skeletons from Spine JSON (regions cut from the atlas image; 0: sprites without images) and
// Spriter JSON exports (images beside the file). Load animations 0 skips them. The skeleton is
// registered even when the loader reports a failure, holding what was read; the issued-ID forms
// return the ID either way.
uint32_t LoadSkeleton2DFromJSONFile(const char* file, float scale, uint32_t atlasImage, int loadAnimations);
void LoadSkeleton2DFromJSONFile(uint32_t id, const char* file, float scale, uint32_t atlasImage, int loadAnimations);
uint32_t LoadSkeleton2DFromSpriterFile(const char* file, float scale, uint32_t atlasImage);
void LoadSkeleton2DFromSpriterFile(uint32_t id, const char* file, float scale, uint32_t atlasImage);
void FixSkeleton2DToScreen(uint32_t id, int mode);
// Skeleton 0 puts the sprite back into the draw list, unfixed; otherwise the skeleton draws it on
// the bone, between its slots by z-order.
void FixSpriteToSkeleton2D(uint32_t spriteID, uint32_t skeletonID, uint32_t bone, int zOrder);

// Loop 0 plays once, 1 loops for ever, more plays that many passes; the tween time blends from
// the pose shown.
void PlaySkeleton2DAnimation(uint32_t id, const char* name, float startTime, int loop, float tweenTime);
void SetSkeleton2DAnimationFrame(uint32_t id, const char* name, float time, float tweenTime);
void SetSkeleton2DAnimationSpeed(uint32_t id, float speed);
void StopSkeleton2DAnimation(uint32_t id);

void SetSkeleton2DPosition(uint32_t id, float x, float y);
void SetSkeleton2DRotation(uint32_t id, float angle);
void SetSkeleton2DDepth(uint32_t id, uint32_t depth);  // at most 10000
void SetSkeleton2DFlip(uint32_t id, int flipH, int flipV);
void SetSkeleton2DVisible(uint32_t id, int visible);
// Bone setters change the setup pose; a bone index past the bones changes nothing.
void SetSkeleton2DBoneAngle(uint32_t id, uint32_t bone, float angle);
void SetSkeleton2DBoneMode(uint32_t id, uint32_t bone, int mode);  // 0: the bone holds its setup pose
void SetSkeleton2DBonePosition(uint32_t id, uint32_t bone, float x, float y);
void SetSkeleton2DBoneScale(uint32_t id, uint32_t bone, float scaleX, float scaleY);

int GetSkeleton2DExists(uint32_t id);
float GetSkeleton2DX(uint32_t id);
float GetSkeleton2DY(uint32_t id);
float GetSkeleton2DAngle(uint32_t id);
int GetSkeleton2DDepth(uint32_t id);
float GetSkeleton2DCurrentTime(uint32_t id);
int GetSkeleton2DIsAnimating(uint32_t id);
int GetSkeleton2DIsTweening(uint32_t id);
float GetSkeleton2DAnimationTime(uint32_t id, const char* name);
// Bone getters: -1 (index, parent) or 0 for a bone index past the bones, silently. X, Y and
// angle are the setup pose, the current ones the world values of the last update.
int GetSkeleton2DBone(uint32_t id, const char* name);
float GetSkeleton2DBoneX(uint32_t id, uint32_t bone);
float GetSkeleton2DBoneY(uint32_t id, uint32_t bone);
float GetSkeleton2DBoneAngle(uint32_t id, uint32_t bone);
float GetSkeleton2DBoneCurrentX(uint32_t id, uint32_t bone);
float GetSkeleton2DBoneCurrentY(uint32_t id, uint32_t bone);
float GetSkeleton2DBoneCurrentAngle(uint32_t id, uint32_t bone);
int GetSkeleton2DBoneParent(uint32_t id, uint32_t bone);

// ============================================================================
// 2D physics
// ============================================================================

// Positions, lengths, velocities and forces are virtual units (world x = x * scale, world y =
// y / unit aspect * scale); angles radians; masses, densities, damping, friction and restitution
// as they are. The engine steps the world once a frame in Update; a program's own StepPhysics
// replaces that frame's step. Sprites are reported as "Sprite " + ID + " does not exist", and the
// body setters and getters as "Sprite " + ID + " is not setup for physics" (getters then give 0;
// without a world, as after render mode 3, they give 0 quietly).
// A new world (start-up, MasterReset) has the scale 0.2 world units a virtual unit and gravity
// (0, 10) world units per second squared, down the screen: SetPhysicsGravity (0, 50) at that
// scale, where a virtual unit is square.
// A number that reaches a body, a joint or the world, by a command, a sprite setter or a tween, is
// refused with a warning and changes nothing when it is no number or infinite ("..., the values
// must be finite numbers"), or beyond the world's limits ("..., the values are too large for the
// 2D world"). The limits, in world units: lengths and speeds (positions, sizes, offsets, the reach
// of shapes, centres of mass, joint points, axes, lengths and ratios, velocities, angular
// velocities, gravity, motor speeds, spring frequencies) up to 1e9; masses, and the forces,
// impulses and torques on them, up to 1e18; a step up to 5 seconds; a scale at which the walls
// lie within 1e9. A sprite without a body takes any pose: SetSpritePhysicsOn checks it when it
// makes the body.
void SetPhysicsScale(float scale);  // at least 0.0001; the walls are refitted
void SetPhysicsGravity(float x, float y);
void SetPhysicsSleeping(int flag);
void SetPhysicsContinuous(int flag);
// Solver threads; negative is one per processor.
void SetPhysicsThreads(int count);
void SetPhysicsDebugOn();
void SetPhysicsDebugOff();
// The four walls just outside the edges of the virtual area: 0 removes one, else makes it. All
// four are there from start-up (and again after MasterReset), so a body dropped in from above the
// screen comes to rest on the top wall until SetPhysicsWallTop(0).
void SetPhysicsWallBottom(int flag);
void SetPhysicsWallLeft(int flag);
void SetPhysicsWallRight(int flag);
void SetPhysicsWallTop(int flag);
// Refits the walls to the scale and the virtual resolution.
void UpdatePhysicsWalls();
void StepPhysics(float seconds);
// Radial forces acting every step on the dynamic bodies in range (negative range: all), towards
// the point for positive power; with fade the magnitude is power / squared world distance, at
// most limit when limit is positive.
uint32_t CreatePhysicsForce(float x, float y, float power, float limit, float range, int fade);
void DeletePhysicsForce(uint32_t forceID);
void SetPhysicsForcePosition(uint32_t forceID, float x, float y);
void SetPhysicsForcePower(uint32_t forceID, float power);
void SetPhysicsForceRange(uint32_t forceID, float range);
int GetPhysicsIslandCount();
float GetPhysicsSolveTime();  // milliseconds of the last step's solve
float GetPhysicsTime();       // seconds of the last StepPhysics
b2World* GetPhysicsWorld();

// Sprite bodies, made from the sprite's shapes (a box when it has none): mode 1 static, 2 dynamic,
// 3 kinematic. Off keeps the body out of the world until on again; delete destroys it. Shape IDs:
// 1 the main shape, 2 and up the additional ones, 0 every shape.
void SetSpritePhysicsOn(uint32_t spriteID, int mode);
void SetSpritePhysicsOff(uint32_t spriteID);
void SetSpritePhysicsDelete(uint32_t spriteID);
// A density below 0 or not finite is refused.
void SetSpritePhysicsDensity(uint32_t spriteID, float density, int shapeID);
void SetSpritePhysicsFriction(uint32_t spriteID, float friction, int shapeID = 0);
void SetSpritePhysicsRestitution(uint32_t spriteID, float restitution, int shapeID = 0);
void SetSpritePhysicsIsSensor(uint32_t spriteID, int flag, int shapeID = 0);
void SetSpritePhysicsIsBullet(uint32_t spriteID, int flag);
void SetSpritePhysicsCanRotate(uint32_t spriteID, int flag);
void SetSpritePhysicsDamping(uint32_t spriteID, float damping);
void SetSpritePhysicsAngularDamping(uint32_t spriteID, float damping);
void SetSpritePhysicsVelocity(uint32_t spriteID, float vx, float vy);
void SetSpritePhysicsAngularVelocity(uint32_t spriteID, float w);
// At the world point (x, y).
void SetSpritePhysicsImpulse(uint32_t spriteID, float x, float y, float ix, float iy);
void SetSpritePhysicsAngularImpulse(uint32_t spriteID, float impulse);
// For the next step only.
void SetSpritePhysicsForce(uint32_t spriteID, float x, float y, float fx, float fy);
void SetSpritePhysicsTorque(uint32_t spriteID, float torque);
void SetSpritePhysicsMass(uint32_t spriteID, float mass);
// The centre of mass relative to the sprite's position; CalculateSpritePhysicsCOM puts it back at
// the shapes' centroid.
void SetSpritePhysicsCOM(uint32_t spriteID, float x, float y);
void CalculateSpritePhysicsCOM(uint32_t spriteID);
float GetSpritePhysicsVelocityX(uint32_t spriteID);
float GetSpritePhysicsVelocityY(uint32_t spriteID);
float GetSpritePhysicsAngularVelocity(uint32_t spriteID);
float GetSpritePhysicsMass(uint32_t spriteID);
float GetSpritePhysicsCOMX(uint32_t spriteID);  // 0 without a body
float GetSpritePhysicsCOMY(uint32_t spriteID);

// Queries between steps. Each step forgets the contact iterations and the collision and distance
// results; a ray cast's result lasts until the next ray cast. Bodies without a sprite (the walls)
// give sprite 0.
int GetFirstContact();
int GetNextContact();
uint32_t GetContactSpriteID1();
uint32_t GetContactSpriteID2();
cSprite* GetContactSprite1();
cSprite* GetContactSprite2();
float GetContactWorldX();
float GetContactWorldY();
// Before a sprite's body loses its contacts: the world's contact iteration steps past them.
void PrepareToDeleteSpriteContacts(cSprite* sprite);
int GetSpriteFirstContact(uint32_t spriteID);
int GetSpriteNextContact();
cSprite* GetSpriteContactSprite();
uint32_t GetSpriteContactSpriteID();
float GetSpriteContactWorldX();
float GetSpriteContactWorldY();
// Whether the two sprites' bodies touch; the point in the world and in sprite 1's own frame.
int GetPhysicsCollision(uint32_t spriteID1, uint32_t spriteID2);
float GetPhysicsCollisionX();
float GetPhysicsCollisionY();
float GetPhysicsCollisionWorldX();
float GetPhysicsCollisionWorldY();
// The distance between the main shapes (0 when they overlap) and the closest points.
float GetSpriteDistance(uint32_t spriteID1, uint32_t spriteID2);
float GetSpriteDistancePoint1X();
float GetSpriteDistancePoint1Y();
float GetSpriteDistancePoint2X();
float GetSpriteDistancePoint2Y();
// Ray casts, 1 for a hit: the Physics forms against the world's fixtures (the category mask's
// low 16 bits, 0 for all; group 0 for all), the Sprite forms against sprites' main shapes
// whether or not they have bodies (the Single form against one sprite's fixtures or shape).
int PhysicsRayCast(float x1, float y1, float x2, float y2);
int PhysicsRayCastCategory(uint32_t categoryMask, float x1, float y1, float x2, float y2);
int PhysicsRayCastGroup(int group, float x1, float y1, float x2, float y2);
int SpriteRayCast(float x1, float y1, float x2, float y2);
int SpriteRayCastCategory(uint32_t categoryMask, float x1, float y1, float x2, float y2);
int SpriteRayCastGroup(int group, float x1, float y1, float x2, float y2);
int SpriteRayCastSingle(uint32_t spriteID, float x1, float y1, float x2, float y2);
float GetRayCastFraction();  // 1 after a miss
float GetRayCastX();
float GetRayCastY();
float GetRayCastNormalX();
float GetRayCastNormalY();
cSprite* GetRayCastSprite();
uint32_t GetRayCastSpriteID();

// 2D joints by ID between two sprites' bodies (or, for the mouse joint, the ground and a sprite),
// each kind in four forms: sprite IDs or sprites, returning an issued ID (0 on failure), or the
// caller's ID first. cc > 0 lets the two bodies collide. A joint goes with either of its bodies;
// a gear joint goes with either of its joints.
uint32_t CreateDistanceJoint(uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, int cc);
uint32_t CreateDistanceJoint(cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, int cc);
void CreateDistanceJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, int cc);
void CreateDistanceJoint(uint32_t jointID, cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, int cc);
uint32_t CreateRevoluteJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, int cc);
uint32_t CreateRevoluteJoint(cSprite* a, cSprite* b, float x, float y, int cc);
void CreateRevoluteJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, int cc);
void CreateRevoluteJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, int cc);
uint32_t CreatePrismaticJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc);
uint32_t CreatePrismaticJoint(cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc);
void CreatePrismaticJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc);
void CreatePrismaticJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc);
// A wheel on an axis: a spring of 2 Hz and damping ratio 0.7 along it until SetJointDamping.
uint32_t CreateLineJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc);
uint32_t CreateLineJoint(cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc);
void CreateLineJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc);
void CreateLineJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc);
// Ground anchors (gx, gy), anchors on the sprites (x, y); the ratio must be above 0.
uint32_t CreatePulleyJoint(uint32_t spriteA, uint32_t spriteB, float gx1, float gy1, float gx2, float gy2, float x1,
                           float y1, float x2, float y2, float ratio, int cc);
uint32_t CreatePulleyJoint(cSprite* a, cSprite* b, float gx1, float gy1, float gx2, float gy2, float x1, float y1,
                           float x2, float y2, float ratio, int cc);
void CreatePulleyJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float gx1, float gy1, float gx2, float gy2,
                       float x1, float y1, float x2, float y2, float ratio, int cc);
void CreatePulleyJoint(uint32_t jointID, cSprite* a, cSprite* b, float gx1, float gy1, float gx2, float gy2, float x1,
                       float y1, float x2, float y2, float ratio, int cc);
// The pulley in two steps: the sprites, ratio and cc first, then the points.
void CreatePulleyJoint2(uint32_t spriteA, uint32_t spriteB, float ratio, int cc);
uint32_t FinishPulleyJoint(float gx1, float gy1, float gx2, float gy2, float x1, float y1, float x2, float y2);
uint32_t CreateWeldJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, int cc);
uint32_t CreateWeldJoint(cSprite* a, cSprite* b, float x, float y, int cc);
void CreateWeldJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, int cc);
void CreateWeldJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, int cc);
// Keeps the anchors at most maxLength apart.
uint32_t CreateRopeJoint(uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, float maxLength, int cc);
uint32_t CreateRopeJoint(cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, float maxLength, int cc);
void CreateRopeJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2,
                     float maxLength, int cc);
void CreateRopeJoint(uint32_t jointID, cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, float maxLength, int cc);
// Pulls the sprite towards the target (5 Hz, damping ratio 0.7); the force is 0 or more.
uint32_t CreateMouseJoint(uint32_t spriteID, float x, float y, float maxForce);
uint32_t CreateMouseJoint(cSprite* sprite, float x, float y, float maxForce);
void CreateMouseJoint(uint32_t jointID, uint32_t spriteID, float x, float y, float maxForce);
void CreateMouseJoint(uint32_t jointID, cSprite* sprite, float x, float y, float maxForce);
// Couples two revolute or prismatic joints, between their second bodies.
uint32_t CreateGearJoint(uint32_t jointID1, uint32_t jointID2, float ratio);
void CreateGearJoint(uint32_t jointID, uint32_t jointID1, uint32_t jointID2, float ratio);
void DeleteJoint(uint32_t jointID);
// Joints by ID ("Joint " + ID + " does not exist"); a setter on a kind without the setting reports
// it. Limits, motor speeds and forces are not converted: a revolute joint's limits are radians, a
// prismatic joint's world units.
void SetJointDamping(uint32_t jointID, float dampingRatio, float frequency);
void SetJointLimitOff(uint32_t jointID);
void SetJointLimitOn(uint32_t jointID, float lower, float upper);
void SetJointMotorOff(uint32_t jointID);
void SetJointMotorOn(uint32_t jointID, float speed, float maxForce);
void SetJointMouseMaxForce(uint32_t jointID, float maxForce);
void SetJointMouseTarget(uint32_t jointID, float x, float y);
int GetJointExists(uint32_t jointID);
// Over the last frame's time; the force in virtual units.
float GetJointReactionForceX(uint32_t jointID);
float GetJointReactionForceY(uint32_t jointID);
float GetJointReactionTorque(uint32_t jointID);

// ============================================================================
// Adverts
// ============================================================================

// One banner from the ad network, over plain HTTP once SetInneractiveDetails gave the app
// identifier: requested by CreateAdvert (a second call while a request or download runs does
// nothing), shown fixed to the screen, refreshed every 120 seconds, its link opened in the
// browser by a click. Alignments: 0 left / top, 1 centre, 2 right / bottom; offsets and widths in
// virtual units (a width of 0 or less follows the image). A positive test flag asks for test
// adverts and shows a white 320 x 50 placeholder at once.
void SetInneractiveDetails(const char* appID);
void CreateAdvert(int kind, int horizontalAlign, int verticalAlign, int test);
void CreateAdvertEx(int kind, int horizontalAlign, int verticalAlign, int test, float offsetX, float offsetY);
void SetAdvertPosition(int horizontalAlign, int verticalAlign, float width);
void SetAdvertPositionEx(int horizontalAlign, int verticalAlign, float offsetX, float offsetY, float width);
// A fixed top-left corner in place of the alignment while x and y are both 0 or more.
void SetAdvertLocation(float x, float y, float width);
void SetAdvertVisible(int visible);
void DeleteAdvert();
// Draws the banner on its own; the frame draws it after the print text.
void DrawAdvert();
// The per-frame service, run by Update2D.
void UpdateAdvert();
// A shown banner is refreshed at the next service once 120 seconds of engine time have passed.
void RequestAdvertRefresh();
// Removed: says so once per run.
void CreateFullscreenAdvert();
// A full-screen advert of the platform's own ad network: there is none on this platform, so
// nothing shows.
void ShowFullscreenAdvert();
// Other ad networks: their texts are kept, and nothing else happens on this platform.
void SetAdvertIdentifier(const char* text);
void SetAdvertIdentifier2(const char* text);
void SetAdvertKey(const char* text);
void SetAdvertKeys(const char* first, const char* second);
void AdvertNoOp();
void AdvertNoOp2();
int GetAdvertLoaded();  // 0
void AdvertPoll();
void AdvertPoll2();

// ============================================================================
// Networking
// ============================================================================

// HTTP and HTTPS connections by ID. Secure 0 is HTTP on port 80; any other value is HTTPS on
// port 443, verified against the system's authorities (mode 0 waives only the host-name check).
// Requests identify themselves as "InternetConnection". Texts returned are freed with
// DeleteString.
uint32_t CreateHTTPConnection();
void DeleteHTTPConnection(uint32_t id);
int SetHTTPHost(uint32_t id, const char* host, int secure);
int SetHTTPHost(uint32_t id, const char* host, int secure, const char* user, const char* password);
void CloseHTTPConnection(uint32_t id);
// Milliseconds to connect, used from the next SetHTTPHost on; a negative value is 0.
void SetHTTPTimeout(uint32_t id, int milliseconds);
void SetHTTPVerifyCertificate(uint32_t id, int mode);
// One header per name (case-sensitive); refused while a transfer runs.
void AddHTTPHeader(uint32_t id, const char* name, const char* value);
void RemoveHTTPHeader(uint32_t id, const char* name);
// Blocking: the response body, empty when there is none. Post data makes it a form POST.
char* SendHTTPRequest(uint32_t id, const char* serverFile);
char* SendHTTPRequest(uint32_t id, const char* serverFile, const char* postData);
// In the background: GetHTTPResponseReady is 0 while it runs, then 1 with a response or -1.
int SendHTTPRequestASync(uint32_t id, const char* serverFile);
int SendHTTPRequestASync(uint32_t id, const char* serverFile, const char* postData);
int GetHTTPResponseReady(uint32_t id);
char* GetHTTPResponse(uint32_t id);
// The held response itself, owned by the connection, valid until its next background transfer
// starts or it is deleted; null when there is none.
const char* GetHTTPResponseBuffer(uint32_t id);
int GetHTTPStatusCode(uint32_t id);
// Downloads the body into localFile in the background, with progress 0 to 100.
int GetHTTPFile(uint32_t id, const char* serverFile, const char* localFile);
int GetHTTPFile(uint32_t id, const char* serverFile, const char* localFile, const char* postData);
int GetHTTPFileComplete(uint32_t id);
float GetHTTPFileProgress(uint32_t id);
// Uploads localFile as the multipart form field "myfile", with the name=value fields of postData
// ("&" apart), in the background.
int SendHTTPFile(uint32_t id, const char* serverFile, const char* postData, const char* localFile);

// URL escaping: encoding escapes TAB, LF, CR and the ASCII punctuation (as "%" and two upper-case
// hexadecimal digits) and keeps letters, digits and non-ASCII text; decoding gives 7-bit text.
char* HTTPEncode(const char* text);
void HTTPEncode(const char* text, ZYRString& out);
char* HTTPDecode(const char* text);
void HTTPDecode(const char* text, ZYRString& out);
// This device's IPv4 address ("127.0.0.1" without another) and preferred IPv6 address (global,
// then unique-local, then link-local; "::1" without one); empty when the lookup fails.
char* GetDeviceIP();
char* GetDeviceIPv6();

// Network messages: a packet of at most 1,400 bytes of values appended in order and read back
// from a read position, with the sender's IP and port for received ones.
uint32_t CreateNetworkMessage();
uint32_t CopyNetworkMessage(uint32_t messageID);  // the values only, read from the start
void DeleteNetworkMessage(uint32_t messageID);
void AddNetworkMessageByte(uint32_t messageID, uint32_t value);
void AddNetworkMessageFloat(uint32_t messageID, float value);
void AddNetworkMessageInteger(uint32_t messageID, int value);
void AddNetworkMessageString(uint32_t messageID, const char* text);
uint32_t GetNetworkMessageByte(uint32_t messageID);
float GetNetworkMessageFloat(uint32_t messageID);
int GetNetworkMessageInteger(uint32_t messageID);
char* GetNetworkMessageString(uint32_t messageID);
uint32_t GetNetworkMessageFromClient(uint32_t messageID);
char* GetNetworkMessageFromIP(uint32_t messageID);
uint32_t GetNetworkMessageFromPort(uint32_t messageID);

// Multiplayer networks. A host listens on its ports (1025 to 65535), announces its network name
// on the LAN and relays everything between its clients; it is client 1. A client joins by the
// exact network name or by address (at most 39 characters) in the background: IsNetworkActive
// and GetNetworkMyClientID tell how it went. Texts returned are freed with DeleteString.
uint32_t HostNetwork(const char* networkName, const char* clientName, int port);
uint32_t HostNetwork(const char* networkName, const char* clientName, int port, int portv6);
uint32_t JoinNetwork(const char* networkName, const char* clientName);
uint32_t JoinNetwork(const char* serverIP, uint32_t port, const char* clientName);
// Delivers first what was sent before it, waiting at most 3 s for the peers to confirm it; a
// warning names each peer that did not.
void CloseNetwork(uint32_t networkID);
uint32_t IsNetworkActive(uint32_t networkID);
void SetNetworkStopAcceptingClients(uint32_t networkID);
void SetNetworkAcceptClients(uint32_t networkID);
uint32_t GetNetworkMyClientID(uint32_t networkID);
uint32_t GetNetworkServerID(uint32_t networkID);
char* GetNetworkServerIP(uint32_t networkID);
uint32_t GetNetworkExists(uint32_t networkID);
uint32_t GetNetworkIPv6Available();
// Milliseconds between the network's ticks, 1 to 1000 (15 at first).
void SetNetworkLatency(uint32_t networkID, uint32_t milliseconds);
// User messages: to client 0 is every client but the sender; the network owns a sent message.
uint32_t GetNetworkMessage(uint32_t networkID);
void SendNetworkMessage(uint32_t networkID, uint32_t toClientID, uint32_t messageID);
// Clients: loop GetNetworkFirstClient / GetNetworkNextClient until it returns 0.
uint32_t GetNetworkNumClients(uint32_t networkID);
uint32_t GetNetworkFirstClient(uint32_t networkID);
uint32_t GetNetworkNextClient(uint32_t networkID);
char* GetNetworkClientName(uint32_t networkID, uint32_t clientID);
char* GetNetworkClientIP(uint32_t networkID, uint32_t clientID);
float GetNetworkClientPing(uint32_t networkID, uint32_t clientID);
uint32_t GetNetworkClientDisconnected(uint32_t networkID, uint32_t clientID);
// Five values per client, seen only by this program.
int GetNetworkClientUserData(uint32_t networkID, uint32_t clientID, uint32_t index);
void SetNetworkClientUserData(uint32_t networkID, uint32_t clientID, uint32_t index, int value);
// Shared variables: each program publishes its own; mode 1 sends every set and reads once.
float GetNetworkClientFloat(uint32_t networkID, uint32_t clientID, const char* name);
int GetNetworkClientInteger(uint32_t networkID, uint32_t clientID, const char* name);
void SetNetworkLocalFloat(uint32_t networkID, const char* name, float value);
void SetNetworkLocalFloat(uint32_t networkID, const char* name, float value, int mode);
void SetNetworkLocalInteger(uint32_t networkID, const char* name, int value);
void SetNetworkLocalInteger(uint32_t networkID, const char* name, int value, int mode);
void KickNetworkClient(uint32_t networkID, uint32_t clientID);
// Only a disconnected client can be deleted; it goes at the network's next tick.
void DeleteNetworkClient(uint32_t networkID, uint32_t clientID);

// TCP sockets. A connect runs in the background, retrying every 100 ms until the time-out (ms);
// GetSocketConnected is 0 meanwhile, then 1, or -1 once the connection failed or ended. Values
// gather in a 1,400-byte buffer that FlushSocket (or a full buffer) sends.
int ConnectSocket(uint32_t socketID, const char* ip, int port, int timeout);
uint32_t ConnectSocket(const char* ip, int port, int timeout);
void DeleteSocket(uint32_t socketID);
int FlushSocket(uint32_t socketID);
int GetSocketConnected(uint32_t socketID);
int GetSocketExists(uint32_t socketID);
char* GetSocketRemoteIP(uint32_t socketID);
uint32_t GetSocketBytesAvailable(uint32_t socketID);
// 0 (nothing read) while too few bytes wait for the value.
int GetSocketByte(uint32_t socketID);  // -128 to 127
int GetSocketInteger(uint32_t socketID);
float GetSocketFloat(uint32_t socketID);
// Once a string's length has arrived, waits for the rest within the time below and returns it
// whole, or "" with the connection ended; strings longer than 1 MB end the connection.
char* GetSocketString(uint32_t socketID);
// A command that sends (these and FlushSocket) or reads a string waits for the peer at most
// 2 s plus 1 s per 32 KB it moves, and at most 2 s in which the peer takes or gives no byte;
// past either the connection ends with a warning and it fails.
int SendSocketByte(uint32_t socketID, uint32_t value);
int SendSocketInteger(uint32_t socketID, int value);
int SendSocketFloat(uint32_t socketID, float value);
int SendSocketString(uint32_t socketID, const char* text);

// Socket listeners accept TCP connections on "anyip4" (also null or empty), "anyip6" (IPv6
// only) or an address; each connection is taken, newest first, as a new socket ID (0: none).
int CreateSocketListener(uint32_t listenerID, const char* address, int port);
uint32_t CreateSocketListener(const char* address, int port);
void DeleteSocketListener(uint32_t listenerID);
uint32_t GetSocketListenerConnection(uint32_t listenerID);

// LAN announcements received as network messages: IPv4 on "anyip4", the IPv6 group
// FF02::5A:5952 on "anyip6"; 0 when none waits.
uint32_t CreateBroadcastListener(uint32_t port);
uint32_t CreateBroadcastListener(const char* address, uint32_t port);
void DeleteBroadcastListener(uint32_t listenerID);
uint32_t GetBroadcastMessage(uint32_t listenerID);

// UDP listeners: a network message is one datagram. Sending frees the message whatever the
// result; the destination has the listener's family.
uint32_t CreateUDPListener(uint32_t listenerID, const char* address, uint32_t port);
uint32_t CreateUDPListener(const char* address, uint32_t port);
void DeleteUDPListener(uint32_t listenerID);
uint32_t GetUDPNetworkMessage(uint32_t listenerID);
void SendUDPNetworkMessage(uint32_t listenerID, uint32_t messageID, const char* ip, uint32_t port);

// ============================================================================
// 3D objects
// ============================================================================
// Objects are named by IDs above 0; the issuing forms return the first free ID above the highest
// used (starting above 100000) or 0. Angles are degrees; rotations are quaternions w, x, y, z.

class cObject3D;

int GetObjectExists(uint32_t objID);
// The object itself, or null; no report.
cObject3D* GetObjectPtr(uint32_t objID);

uint32_t CreateObjectBox(float width, float height, float length);
void CreateObjectBox(uint32_t objID, float width, float height, float length);
// axis 0 X, 1 Y, 2 Z
uint32_t CreateObjectCapsule(float diameter, float height, int axis);
void CreateObjectCapsule(uint32_t objID, float diameter, float height, int axis);
uint32_t CreateObjectCone(float height, float diameter, int segments);
void CreateObjectCone(uint32_t objID, float height, float diameter, int segments);
uint32_t CreateObjectCylinder(float height, float diameter, int segments);
void CreateObjectCylinder(uint32_t objID, float height, float diameter, int segments);
uint32_t CreateObjectPlane(float width, float height);
void CreateObjectPlane(uint32_t objID, float width, float height);
uint32_t CreateObjectSphere(float diameter, int rows, int columns);
void CreateObjectSphere(uint32_t objID, float diameter, int rows, int columns);
// A screen quad with the quad shader, drawn only by DrawObject.
uint32_t CreateObjectQuad();
void CreateObjectQuad(uint32_t objID);
// Terrain from the red channel of an image; a missing image gives flat terrain.
uint32_t CreateObjectFromHeightMap(const char* imageFile, float width, float height, float length, int smoothing,
                                   int split);
void CreateObjectFromHeightMap(uint32_t objID, const char* imageFile, float width, float height, float length,
                               int smoothing, int split);
// Terrain from a ".raw" file of 16-bit samples or a ".dat" file of floats, columns x rows.
uint32_t CreateObjectFromRawHeightMap(const char* file, float width, float height, float length, int smoothing,
                                      int split, int columns, int rows);
void CreateObjectFromRawHeightMap(uint32_t objID, const char* file, float width, float height, float length,
                                  int smoothing, int split, int columns, int rows);
// A copy of mesh number meshIndex (from 1) of another object.
uint32_t CreateObjectFromObjectMesh(uint32_t fromObjID, uint32_t meshIndex);
void CreateObjectFromObjectMesh(uint32_t objID, uint32_t fromObjID, uint32_t meshIndex);

uint32_t CloneObject(uint32_t fromObjID);
void CloneObject(uint32_t objID, uint32_t fromObjID);
// Shares the source's vertex data.
uint32_t InstanceObject(uint32_t fromObjID);
void InstanceObject(uint32_t objID, uint32_t fromObjID);
void DeleteObject(uint32_t objID);
// Also deletes the objects loaded as its children; DeleteObjectTree deletes theirs too.
void DeleteObjectWithChildren(uint32_t objID);
void DeleteObjectTree(uint32_t objID);
// After this the issued IDs start above 100000 again.
void DeleteAllObjects();
void DrawObject(uint32_t objID);

void SetObjectPosition(uint32_t objID, float x, float y, float z);
void SetObjectRotation(uint32_t objID, float angleX, float angleY, float angleZ);
void SetObjectRotationQuat(uint32_t objID, float w, float x, float y, float z);
void SetObjectScale(uint32_t objID, float x, float y, float z);
// Scales the vertices; the object's own scale stays.
void SetObjectScalePermanent(uint32_t objID, float x, float y, float z);
void SetObjectLookAt(uint32_t objID, float x, float y, float z, float roll);
void MoveObjectLocalX(uint32_t objID, float amount);
void MoveObjectLocalY(uint32_t objID, float amount);
void MoveObjectLocalZ(uint32_t objID, float amount);
void RotateObjectLocalX(uint32_t objID, float amount);
void RotateObjectLocalY(uint32_t objID, float amount);
void RotateObjectLocalZ(uint32_t objID, float amount);
void RotateObjectGlobalX(uint32_t objID, float amount);
void RotateObjectGlobalY(uint32_t objID, float amount);
void RotateObjectGlobalZ(uint32_t objID, float amount);
// Bakes the object's transform into its vertices and resets the transform.
void FixObjectPivot(uint32_t objID);
// toObjID 0 detaches. Fixing an object to itself or to one of its descendants is refused.
void FixObjectToObject(uint32_t objID, uint32_t toObjID);
void FixObjectToBone(uint32_t objID, uint32_t toObjID, uint32_t boneIndex);

float GetObjectX(uint32_t objID);
float GetObjectY(uint32_t objID);
float GetObjectZ(uint32_t objID);
float GetObjectWorldX(uint32_t objID);
float GetObjectWorldY(uint32_t objID);
float GetObjectWorldZ(uint32_t objID);
// X in -90..90, Y in 0..360, Z in -180..180
float GetObjectAngleX(uint32_t objID);
float GetObjectAngleY(uint32_t objID);
float GetObjectAngleZ(uint32_t objID);
float GetObjectWorldAngleX(uint32_t objID);
float GetObjectWorldAngleY(uint32_t objID);
float GetObjectWorldAngleZ(uint32_t objID);
float GetObjectQuatW(uint32_t objID);
float GetObjectQuatX(uint32_t objID);
float GetObjectQuatY(uint32_t objID);
float GetObjectQuatZ(uint32_t objID);
float GetObjectWorldQuatW(uint32_t objID);
float GetObjectWorldQuatX(uint32_t objID);
float GetObjectWorldQuatY(uint32_t objID);
float GetObjectWorldQuatZ(uint32_t objID);
// Child objects made together with a loaded model; index from 1.
uint32_t GetObjectNumChildren(uint32_t objID);
uint32_t GetObjectChildID(uint32_t objID, int childIndex);

// Model files: ".obj", ".zyo", ".dae", ".fbx", ".glb", ".gltf" and ".x"; any other extension is
// refused with a report. A height above 0 scales the model to that height. A file that fails to
// load still gives an object, without meshes.
uint32_t LoadObject(const char* file);
uint32_t LoadObject(const char* file, float height);
void LoadObject(uint32_t objID, const char* file);
void LoadObject(uint32_t objID, const char* file, float height);
// Every node of the file's tree becomes a bone; rigid meshes go to child objects under new IDs,
// and the file's animations come along.
uint32_t LoadObjectWithChildren(const char* file);
void LoadObjectWithChildren(uint32_t objID, const char* file);
// No format is written yet: reports which extensions would be.
void SaveObject(uint32_t objID, const char* file);

// Bones are numbered from 1 in skeleton order; names are exact (GetObjectBoneByName: 0 when absent).
int GetObjectNumBones(uint32_t objID);
int GetObjectBoneByName(uint32_t objID, const char* name);
char* GetObjectBoneName(uint32_t objID, uint32_t bone);
float GetObjectBoneX(uint32_t objID, uint32_t bone);
float GetObjectBoneY(uint32_t objID, uint32_t bone);
float GetObjectBoneZ(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldX(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldY(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldZ(uint32_t objID, uint32_t bone);
float GetObjectBoneAngleX(uint32_t objID, uint32_t bone);
float GetObjectBoneAngleY(uint32_t objID, uint32_t bone);
float GetObjectBoneAngleZ(uint32_t objID, uint32_t bone);
float GetObjectBoneQuatW(uint32_t objID, uint32_t bone);
float GetObjectBoneQuatX(uint32_t objID, uint32_t bone);
float GetObjectBoneQuatY(uint32_t objID, uint32_t bone);
float GetObjectBoneQuatZ(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldAngleX(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldAngleY(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldAngleZ(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldQuatW(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldQuatX(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldQuatY(uint32_t objID, uint32_t bone);
float GetObjectBoneWorldQuatZ(uint32_t objID, uint32_t bone);
void SetObjectBonePosition(uint32_t objID, uint32_t bone, float x, float y, float z);
void SetObjectBoneRotation(uint32_t objID, uint32_t bone, float angleX, float angleY, float angleZ);
void SetObjectBoneRotationQuat(uint32_t objID, uint32_t bone, float w, float x, float y, float z);
void SetObjectBoneLookAt(uint32_t objID, uint32_t bone, float x, float y, float z, float roll);
void RotateObjectBoneLocalX(uint32_t objID, uint32_t bone, float angle);
void RotateObjectBoneLocalY(uint32_t objID, uint32_t bone, float angle);
void RotateObjectBoneLocalZ(uint32_t objID, uint32_t bone, float angle);
// A bone that cannot animate keeps the pose it is given.
void SetObjectBoneCanAnimate(uint32_t objID, uint32_t bone, int canAnimate);

// Animations by name in any letter case; an empty name plays the first. Times, durations and
// speeds are in seconds. loop: 0 once, 1 for ever, n > 1 n times; an end time below 0 means the
// end.
void PlayObjectAnimation(uint32_t objID, const char* name, float startTime, float endTime, int loop, float tweenTime);
void SetObjectAnimationFrame(uint32_t objID, const char* name, float time, float tweenTime);
// Stop keeps the bones' pose; reset puts them back to their bind pose.
void StopObjectAnimation(uint32_t objID);
void ResetObjectAnimation(uint32_t objID);
void SetObjectAnimationSpeed(uint32_t objID, float speed);
float GetObjectAnimationTime(uint32_t objID);
int GetObjectIsAnimating(uint32_t objID);
int GetObjectIsTweening(uint32_t objID);
int GetObjectNumAnimations(uint32_t objID);
// index from 1; an empty text for any other index
char* GetObjectAnimationName(uint32_t objID, int index);
float GetObjectAnimationDuration(uint32_t objID, const char* name);

// Colours are 0 to 255 per channel, stored unclamped (/ 255). Image ID 0 or an unknown image
// clears the stage; stages above 15 are ignored. Shader ID 0 restores the generated shader.
void SetObjectColor(uint32_t objID, int red, int green, int blue, int alpha);
void SetObjectAlpha(uint32_t objID, int alpha);
void SetObjectColorEmissive(uint32_t objID, int red, int green, int blue);
int GetObjectColorRed(uint32_t objID);
int GetObjectColorGreen(uint32_t objID);
int GetObjectColorBlue(uint32_t objID);
int GetObjectAlpha(uint32_t objID);
void SetObjectImage(uint32_t objID, uint32_t imageID, uint32_t stage);
void SetObjectLightMap(uint32_t objID, uint32_t imageID);
void SetObjectNormalMap(uint32_t objID, uint32_t imageID);
void SetObjectNormalMapScale(uint32_t objID, float u, float v);
void SetObjectUVOffset(uint32_t objID, uint32_t stage, float u, float v);
void SetObjectUVScale(uint32_t objID, uint32_t stage, float u, float v);
void SetObjectShader(uint32_t objID, uint32_t shaderID);
// The object's own constant values, over the shader's; array indexes from 0.
void SetObjectShaderConstantByName(uint32_t objID, const char* name, float x, float y, float z, float w);
void SetObjectShaderConstantArrayFloatByName(uint32_t objID, const char* name, uint32_t index, float value);
void SetObjectShaderConstantArrayVec2ByName(uint32_t objID, const char* name, uint32_t index, float x, float y);
void SetObjectShaderConstantArrayVec3ByName(uint32_t objID, const char* name, uint32_t index, float x, float y,
                                            float z);
void SetObjectShaderConstantArrayVec4ByName(uint32_t objID, const char* name, uint32_t index, float x, float y,
                                            float z, float w);
void SetObjectShaderConstantArrayByName(uint32_t objID, const char* name, uint32_t index, float x, float y, float z,
                                        float w);
void SetObjectShaderConstantDefault(uint32_t objID, const char* name);

// Render state: cull mode 0 none, 1 back, 2 front; depth functions 0 never .. 7 always; the
// depth range is clamped to 0..1. Transparency 0 opaque, 1 alpha, 2 additive, 3 (and above) the
// blend pair of SetObjectBlendModes. On/off arguments: 0 off, anything else on.
void SetObjectCullMode(uint32_t objID, int mode);
void SetObjectDepthReadMode(uint32_t objID, int mode);
void SetObjectDepthWrite(uint32_t objID, int on);
void SetObjectDepthBias(uint32_t objID, float bias);
void SetObjectDepthRange(uint32_t objID, float zNear, float zFar);
void SetObjectBlendModes(uint32_t objID, int source, int destination);
void SetObjectTransparency(uint32_t objID, int mode);
void SetObjectAlphaMask(uint32_t objID, int on);
void SetObjectLightMode(uint32_t objID, int on);
void SetObjectFogMode(uint32_t objID, int on);
void SetObjectCastShadow(uint32_t objID, int on);
void SetObjectReceiveShadow(uint32_t objID, int on);
void SetObjectScreenCulling(uint32_t objID, int on);
void SetObjectVisible(uint32_t objID, int on);
// 0 off, 1 on (building the collision data when missing); other values change nothing.
void SetObjectCollisionMode(uint32_t objID, int mode);
int GetObjectCullMode(uint32_t objID);
int GetObjectDepthReadMode(uint32_t objID);
int GetObjectDepthWrite(uint32_t objID);
float GetObjectDepthBias(uint32_t objID);
int GetObjectTransparency(uint32_t objID);
int GetObjectCastShadowMode(uint32_t objID);
int GetObjectReceiveShadowMode(uint32_t objID);
int GetObjectVisible(uint32_t objID);

// Meshes are numbered from 1. Image ID 0 or an unknown image clears a stage, but the light and
// normal map of one mesh need an existing image. Shader sources are those of the shader the mesh
// draws with (chosen now when it has none), empty without one.
uint32_t GetObjectNumMeshes(uint32_t objID);
char* GetObjectMeshName(uint32_t objID, uint32_t meshIndex);
char* GetObjectMeshVSSource(uint32_t objID, uint32_t meshIndex);
char* GetObjectMeshPSSource(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMaxX(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMaxY(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMaxZ(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMinX(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMinY(uint32_t objID, uint32_t meshIndex);
float GetObjectMeshSizeMinZ(uint32_t objID, uint32_t meshIndex);
void SetObjectMeshVisible(uint32_t objID, uint32_t meshIndex, int on);
void SetObjectMeshCastShadow(uint32_t objID, uint32_t meshIndex, int on);
// Rebuilds the object's collision data from the meshes that take part.
void SetObjectMeshCollisionMode(uint32_t objID, uint32_t meshIndex, int on);
void SetObjectMeshImage(uint32_t objID, uint32_t meshIndex, uint32_t imageID, uint32_t stage);
void SetObjectMeshLightMap(uint32_t objID, uint32_t meshIndex, uint32_t imageID);
void SetObjectMeshNormalMap(uint32_t objID, uint32_t meshIndex, uint32_t imageID);
void SetObjectMeshNormalMapScale(uint32_t objID, uint32_t meshIndex, float u, float v);
void SetObjectMeshUVOffset(uint32_t objID, uint32_t meshIndex, uint32_t stage, float u, float v);
void SetObjectMeshUVScale(uint32_t objID, uint32_t meshIndex, uint32_t stage, float u, float v);
void SetObjectMeshShader(uint32_t objID, uint32_t meshIndex, uint32_t shaderID);

// Mesh memblocks (layout in SetMeshMemblockVertexPosition's section). A memblock the mesh reader
// refuses is reported and leaves the mesh as it was, or empty for a new one; the object is still
// made or given the mesh.
uint32_t CreateMemblockFromObjectMesh(uint32_t objID, uint32_t meshIndex);
void CreateMemblockFromObjectMesh(uint32_t memblockID, uint32_t objID, uint32_t meshIndex);
uint32_t CreateObjectFromMeshMemblock(uint32_t memblockID);
void CreateObjectFromMeshMemblock(uint32_t objID, uint32_t memblockID);
void AddObjectMeshFromMemblock(uint32_t objID, uint32_t memblockID);
void SetObjectMeshFromMemblock(uint32_t objID, uint32_t meshIndex, uint32_t memblockID);

// Queries. Sizes are over all meshes in the object's own space, before its scale; 0 without
// meshes. Texture names are those of a loaded model, from 1.
char* GetObjectName(uint32_t objID);
float GetObjectSizeMaxX(uint32_t objID);
float GetObjectSizeMaxY(uint32_t objID);
float GetObjectSizeMaxZ(uint32_t objID);
float GetObjectSizeMinX(uint32_t objID);
float GetObjectSizeMinY(uint32_t objID);
float GetObjectSizeMinZ(uint32_t objID);
uint32_t GetObjectNumTextures(uint32_t objID);
char* GetObjectTextureName(uint32_t objID, int index);
// 1 when some part of the object is inside the current camera's view.
int GetObjectInScreen(uint32_t objID);
// The ground height of a height-map object at world x, z; 0 for other objects and off the grid.
float GetObjectHeightMapHeight(uint32_t objID, float x, float z);

// Casts of a straight move from (x1, y1, z1) to (x2, y2, z2) against the collision geometry of
// one object (1 on a hit, else 0) or, with ID 0, of every object (the ID of the object hit
// closest, else 0). Objects with collision off are never hit; visibility does not matter. Rays
// also hit the boxes of an animated object's bones. The slide goes on along the surfaces it
// meets, up to three contacts, and answers for its first contact.
uint32_t ObjectRayCast(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2);
uint32_t ObjectSphereCast(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2, float radius);
uint32_t ObjectSphereSlide(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2,
                           float radius);
// What the last cast left, by hit index from 0: after a ray or sphere cast hit, index 0; after a
// slide, index 0 the last contact with the resting position as its slide point, and 1 up to the
// hit count the contacts in the order met. The hit point is pushed just off the surface; the
// bounce is the move reflected there. An index outside 0 to 3 reads 0.
int GetObjectRayCastNumHits();
float GetObjectRayCastX(int index);
float GetObjectRayCastY(int index);
float GetObjectRayCastZ(int index);
float GetObjectRayCastNormalX(int index);
float GetObjectRayCastNormalY(int index);
float GetObjectRayCastNormalZ(int index);
float GetObjectRayCastBounceX(int index);
float GetObjectRayCastBounceY(int index);
float GetObjectRayCastBounceZ(int index);
float GetObjectRayCastSlideX(int index);
float GetObjectRayCastSlideY(int index);
float GetObjectRayCastSlideZ(int index);
float GetObjectRayCastDistance(int index);
uint32_t GetObjectRayCastHitID(int index);

// ============================================================================
// 3D scene: camera, screen and world, lights, fog, shadows, sky box, 3D particles
// ============================================================================
// Camera 1 is made at start-up; the commands look every ID up and report a missing camera.
// Angles in degrees.
void SetCameraPosition(uint32_t cameraID, float x, float y, float z);
void SetCameraRotation(uint32_t cameraID, float angleX, float angleY, float angleZ);
// Taken as given, not normalised.
void SetCameraRotationQuat(uint32_t cameraID, float w, float x, float y, float z);
void SetCameraLookAt(uint32_t cameraID, float x, float y, float z, float roll);
void MoveCameraLocalX(uint32_t cameraID, float amount);
void MoveCameraLocalY(uint32_t cameraID, float amount);
void MoveCameraLocalZ(uint32_t cameraID, float amount);
void RotateCameraLocalX(uint32_t cameraID, float angle);
void RotateCameraLocalY(uint32_t cameraID, float angle);
void RotateCameraLocalZ(uint32_t cameraID, float angle);
void RotateCameraGlobalX(uint32_t cameraID, float angle);
void RotateCameraGlobalY(uint32_t cameraID, float angle);
void RotateCameraGlobalZ(uint32_t cameraID, float angle);
// 0 makes the camera orthographic; clamped to 179; negative values are refused.
void SetCameraFOV(uint32_t cameraID, float fov);
// Above 0; clamped to 0.0001..10000.
void SetCameraAspect(uint32_t cameraID, float aspect);
// 0 < near < far.
void SetCameraRange(uint32_t cameraID, float near, float far);
// Half the visible width of an orthographic camera; also sets the bounds from it.
void SetCameraOrthoWidth(uint32_t cameraID, float width);
// Shape the projection only while the camera is off-centre.
void SetCameraBounds(uint32_t cameraID, float left, float right, float top, float bottom);
void SetCameraOffCenter(uint32_t cameraID, int mode);
// objID 0 detaches; the local transform stays and counts relative to the object while fixed.
void FixCameraToObject(uint32_t cameraID, uint32_t objID);
float GetCameraX(uint32_t cameraID);
float GetCameraY(uint32_t cameraID);
float GetCameraZ(uint32_t cameraID);
float GetCameraWorldX(uint32_t cameraID);
float GetCameraWorldY(uint32_t cameraID);
float GetCameraWorldZ(uint32_t cameraID);
float GetCameraAngleX(uint32_t cameraID);
float GetCameraAngleY(uint32_t cameraID);
float GetCameraAngleZ(uint32_t cameraID);
float GetCameraQuatW(uint32_t cameraID);
float GetCameraQuatX(uint32_t cameraID);
float GetCameraQuatY(uint32_t cameraID);
float GetCameraQuatZ(uint32_t cameraID);
float GetCameraFOV(uint32_t cameraID);
// The camera that drawing, the shadow pass and the screen conversions use; null gives camera 1.
class cCamera;
void SetCurrentCamera(cCamera* camera);

// Screen points in virtual units. The projection is the current camera's, the place camera 1's;
// all return 0 without a camera. A point in the camera's plane has no screen position.
float GetScreenXFrom3D(float x, float y, float z);
float GetScreenYFrom3D(float x, float y, float z);
// The world direction from the camera through the screen point (unit length); for an
// orthographic camera the offset of the point in the camera's view plane.
float Get3DVectorXFromScreen(float x, float y);
float Get3DVectorYFromScreen(float x, float y);
float Get3DVectorZFromScreen(float x, float y);

// Colours 0-255, not clamped. Point lights exist only under IDs the program chooses.
void CreatePointLight(uint32_t lightID, float x, float y, float z, float radius, int red, int green, int blue);
void DeletePointLight(uint32_t lightID);
void ClearPointLights();
int GetPointLightExists(uint32_t lightID);
void SetPointLightColor(uint32_t lightID, int red, int green, int blue);
// 0 lights per vertex, above 0 per pixel; a negative mode is never chosen.
void SetPointLightMode(uint32_t lightID, int mode);
void SetPointLightPosition(uint32_t lightID, float x, float y, float z);
void SetPointLightRadius(uint32_t lightID, float radius);
// An inactive sun gives no light and casts no shadows; its colour is kept.
void SetSunActive(int active);
void SetSunColor(int red, int green, int blue);
// Normalised; the zero vector stays as it is.
void SetSunDirection(float x, float y, float z);
void SetAmbientColor(int red, int green, int blue);

// Fog is on exactly for mode 1.
void SetFogMode(int mode);
int GetFogMode();
void SetFogColor(int red, int green, int blue);
// The fog colour seen towards the sun.
void SetFogSunColor(int red, int green, int blue);
int GetFogColorsEqual();
// Fog starts at the minimum distance and is almost full at the maximum.
void SetFogRange(float minimum, float maximum);
// 2D draw-list entries deeper than this depth are drawn behind the 3D scene.
void SetGlobal3DDepth(int depth);

// 0 none, 1 one map, 2 one perspective-warped map, 3 four cascades.
void SetShadowMappingMode(int mode);
int GetShadowMappingMode();
int GetShadowMappingSupported();
// Pixels of every shadow map, at least 1.
void SetShadowMapSize(int width, int height);
void SetShadowBias(float bias);
// Distance up to which shadows are drawn; 0 or less is the camera's far range.
void SetShadowRange(float range);
// Where the cascades end, as fractions of the shadow distance: 0 < c1 <= c2 <= c3 < 1.
void SetShadowCascadeValues(float c1, float c2, float c3);
// 0..4
void SetShadowSmoothing(int smoothing);
int GetShadowSmoothing();
// Degrees to which the light's direction is rounded, so that slow turns do not shimmer.
void SetShadowLightStepSize(float step);
uint32_t GetShadowPolygonsDrawn();
// Render calls it first; a program that renders in steps calls it before drawing to the screen.
void RenderShadowMap();

// The one sky box, made hidden by the first of these commands (visible by SetSkyBoxVisible).
// Colours 0-255.
void SetSkyBoxSkyColor(int red, int green, int blue);
void SetSkyBoxHorizonColor(int red, int green, int blue);
// size at least 0.1; height is the world height of the horizon.
void SetSkyBoxHorizonSize(float size, float height);
void SetSkyBoxSunColor(int red, int green, int blue);
// Each 1..100.
void SetSkyBoxSunSize(float sunSize, float haloSize);
void SetSkyBoxSunVisible(int visible);
void SetSkyBoxVisible(int visible);

// 3D particle emitters: camera-facing quads from a point or a box in world space, updated and
// drawn by the frame. Angles in degrees, colours 0-255.
uint32_t Create3DParticles(float x, float y, float z);
void Create3DParticles(uint32_t id, float x, float y, float z);
void Delete3DParticles(uint32_t id);
int Get3DParticlesExists(uint32_t id);
// Advances or draws the emitter at once.
void Update3DParticles(uint32_t id, float seconds);
void Draw3DParticles(uint32_t id);
// Moves the live particles, not the emitter.
void Offset3DParticles(uint32_t id, float x, float y, float z);
// An emitter that reached its maximum emits again.
void Reset3DParticleCount(uint32_t id);
void Set3DParticlesPosition(uint32_t id, float x, float y, float z);
// The velocity of a new particle before spread and speed factor, and the roll about it.
void Set3DParticlesDirection(uint32_t id, float x, float y, float z, float roll);
// Spread about the direction (0..360) and across it (0..180).
void Set3DParticlesDirectionRange(uint32_t id, float angle1, float angle2);
// Speed factors, each at least 0.001, in either order.
void Set3DParticlesVelocityRange(uint32_t id, float first, float second);
void Set3DParticlesSize(uint32_t id, float size);
// 0.001..120 seconds.
void Set3DParticlesLife(uint32_t id, float seconds);
// 0..500 a second.
void Set3DParticlesFrequency(uint32_t id, float perSecond);
// Negative: no maximum.
void Set3DParticlesMax(uint32_t id, int count);
void Set3DParticlesStartZone(uint32_t id, float x1, float y1, float z1, float x2, float y2, float z2);
void Set3DParticlesActive(uint32_t id, int active);
void Set3DParticlesVisible(uint32_t id, int visible);
void Set3DParticlesColorInterpolation(uint32_t id, int mode);
// 0 opaque, 1 alpha blending, 2 additive.
void Set3DParticlesTransparency(uint32_t id, int mode);
// 0: coloured quads.
void Set3DParticlesImage(uint32_t id, uint32_t imageID);
void Add3DParticlesColorKeyFrame(uint32_t id, float time, int red, int green, int blue, int alpha);
void Add3DParticlesScaleKeyFrame(uint32_t id, float time, float scale);
// Ignored unless end > start.
void Add3DParticlesForce(uint32_t id, float start, float end, float x, float y, float z);
void Clear3DParticlesColors(uint32_t id);
void Clear3DParticlesScales(uint32_t id);
void Clear3DParticlesForces(uint32_t id);
float Get3DParticlesX(uint32_t id);
float Get3DParticlesY(uint32_t id);
float Get3DParticlesZ(uint32_t id);
float Get3DParticlesDirectionX(uint32_t id);
float Get3DParticlesDirectionY(uint32_t id);
float Get3DParticlesDirectionZ(uint32_t id);
float Get3DParticlesDirectionRange1(uint32_t id);
float Get3DParticlesDirectionRange2(uint32_t id);
float Get3DParticlesFrequency(uint32_t id);
float Get3DParticlesLife(uint32_t id);
float Get3DParticlesSize(uint32_t id);
int Get3DParticlesActive(uint32_t id);
int Get3DParticlesVisible(uint32_t id);
// 1 once a maximum was set, reached, and the last particle has died.
int Get3DParticlesMaxReached(uint32_t id);

// ============================================================================
// 3D physics
// ============================================================================
// A world over Bullet that the program creates and steps itself. Lengths and positions are in
// object units and divided by the world's scale (40 unless given) on the way in; gravity, masses
// and speeds are physics units. Every command but the world creation and the vector commands
// reports "The physics world does not exist " without a world. Vectors are three floats under an
// ID, made and used with or without a world. Axis arguments: 0 x, 1 y, anything else z.

void Create3DPhysicsWorld();
void Create3DPhysicsWorld(float scale);
void Delete3DPhysicsWorld();
// Deletes every body, static plane and other world item; scale and clock stay, gravity returns
// to (0, -10, 0).
void Reset3DPhysicsWorld();
// Steps by the real time since the last step: internal steps of 1/60 s, at most 20.
void Step3DPhysicsWorld();
void Set3DPhysicsGravity(uint32_t vectorID);
void Set3DPhysicsGravity(float x, float y, float z);
int Get3DPhysicsActiveObjects();
int Get3DPhysicsTotalObjects();
int Get3DPhysicsTotalJoints();

// A body moves its object (dynamic), stands still (static, from the collision faces) or follows
// its object (kinematic). A new body replaces the object's old one.
void Create3DPhysicsDynamicBody(uint32_t objID);
void Create3DPhysicsStaticBody(uint32_t objID);
void Create3DPhysicsKinematicBody(uint32_t objID);
void Delete3DPhysicsBody(uint32_t objID);

// Shapes replace the body's shape; sizes default to the object's collision size.
void SetObjectShapeBox(uint32_t objID);
void SetObjectShapeBox(uint32_t objID, uint32_t sizeVectorID);
void SetObjectShapeBox(uint32_t objID, float sizeX, float sizeY, float sizeZ);
void SetObjectShapeCapsule(uint32_t objID, int axis);
void SetObjectShapeCapsule(uint32_t objID, int axis, uint32_t sizeVectorID);
void SetObjectShapeCapsule(uint32_t objID, int axis, float sizeX, float sizeY, float sizeZ);
void SetObjectShapeCone(uint32_t objID, int axis);
void SetObjectShapeCone(uint32_t objID, int axis, float height, float diameter);
void SetObjectShapeCylinder(uint32_t objID, int axis);
void SetObjectShapeCylinder(uint32_t objID, int axis, float height, float diameter);
void SetObjectShapeSphere(uint32_t objID);
void SetObjectShapeSphere(uint32_t objID, float diameter);
void SetObjectShapeCompound(uint32_t objID);
void SetObjectShapeConvexHull(uint32_t objID);
// A triangle mesh of the collision faces; the body becomes static.
void SetObjectShapeStaticPolygon(uint32_t objID);
// Children of a compound shape, placed by a position vector and turned by a rotation vector in
// degrees.
void AddObjectShapeBox(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID);
void AddObjectShapeCapsule(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID,
                           uint32_t sizeVectorID, int axis);
void AddObjectShapeCone(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID,
                        int axis);
void AddObjectShapeCylinder(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID,
                            uint32_t sizeVectorID, int axis);
void AddObjectShapeSphere(uint32_t objID, uint32_t positionVectorID, float diameter);

uint32_t CreateVector3();
uint32_t CreateVector3(float x, float y, float z);
void DeleteVector3(uint32_t vectorID);
void SetVector3(uint32_t vectorID, float x, float y, float z);
float GetVector3X(uint32_t vectorID);
float GetVector3Y(uint32_t vectorID);
float GetVector3Z(uint32_t vectorID);
float GetVector3Length(uint32_t vectorID);
float GetVector3Distance(uint32_t vectorU, uint32_t vectorV);
float GetVector3Dot(uint32_t vectorU, uint32_t vectorV);
// resultVec += addVec
void GetVector3Add(uint32_t resultVec, uint32_t addVec);
void GetVector3Multiply(uint32_t vectorID, float factor);
// resultVec = vectorV x vectorU; resultVec may be either input.
void GetVector3Cross(uint32_t resultVec, uint32_t vectorU, uint32_t vectorV);

// An infinite static plane: the normal (not (0, 0, 0)) and its offset along it.
uint32_t Create3DPhysicsStaticPlane(float normalX, float normalY, float normalZ, float offset);
void Delete3DPhysicsStaticPlane(uint32_t planeID);
void Set3DPhysicsStaticPlanePosition(uint32_t planeID, float x, float y, float z);
void Set3DPhysicsStaticPlaneRotation(uint32_t planeID, float angleX, float angleY, float angleZ);

// Body properties. Velocities are object units per second along the direction (normalised; a
// zero direction stops the body), the linear sleeping threshold object units per second; mass,
// friction, damping (clamped to 0..1), the angular threshold and the deactivation time (seconds)
// are Bullet's own, the maximum linear velocity physics units per second. Mass 0 makes a body
// static. Group and mask read back as given; collisions use their low 16 bits.
void SetObject3DPhysicsLinearVelocity(uint32_t objID, float dirX, float dirY, float dirZ, float speed);
void SetObject3DPhysicsLinearVelocity(uint32_t objID, uint32_t vectorID, float speed);
void SetObject3DPhysicsAngularVelocity(uint32_t objID, float angX, float angY, float angZ, float speed);
void SetObject3DPhysicsAngularVelocity(uint32_t objID, uint32_t vectorID, float speed);
void SetObject3DPhysicsMass(uint32_t objID, float mass);
void SetObject3DPhysicsFriction(uint32_t objID, float friction);
void SetObject3DPhysicsRollingFriction(uint32_t objID, float friction);
void SetObject3DPhysicsRestitution(uint32_t objID, float restitution);
void SetObject3DPhysicsDamping(uint32_t objID, float linearDamp, float angularDamp);
void SetObject3DPhysicsSleepingThreshold(uint32_t objID, float angular, float linear);
void SetObject3DPhysicsDeactivationTime(uint32_t objID, float time);
// Dynamic bodies only; 0 keeps the body awake.
void SetObject3DPhysicsCanSleep(uint32_t objID, int canSleep);
// 0 none, 1 anisotropic friction, 2 anisotropic rolling friction, along the shape's axis.
void SetObject3DPhysicsAnisotropicFriction(uint32_t objID, int type);
void SetObject3DPhysicsMaxLinearVelocity(uint32_t objID, float maxLinVelocity);
void SetObject3DPhysicsGroupAndMask(uint32_t objID, int group, int mask);
float GetObject3DPhysicsLinearVelocityX(uint32_t objID);
float GetObject3DPhysicsLinearVelocityY(uint32_t objID);
float GetObject3DPhysicsLinearVelocityZ(uint32_t objID);
float GetObject3DPhysicsAngularVelocityX(uint32_t objID);
float GetObject3DPhysicsAngularVelocityY(uint32_t objID);
float GetObject3DPhysicsAngularVelocityZ(uint32_t objID);
// +infinity for a static or kinematic body.
float GetObject3DPhysicsMass(uint32_t objID);
float GetObject3DPhysicsFriction(uint32_t objID);
float GetObject3DPhysicsRollingFriction(uint32_t objID);
float GetObject3DPhysicsRestitution(uint32_t objID);
float GetObject3DPhysicsLinearDamp(uint32_t objID);
float GetObject3DPhysicsAngularDamp(uint32_t objID);
float GetObject3DPhysicsLinearSleepingThreshold(uint32_t objID);
float GetObject3DPhysicsAngularSleepingThreshold(uint32_t objID);
float GetObject3DPhysicsMaxLinearVelocity(uint32_t objID);
// 0 until the group and mask are set.
int GetObject3DPhysicsGroup(uint32_t objID);
int GetObject3DPhysicsMask(uint32_t objID);

// Contacts. The first-contact command lists the body's contact points that the latest collision
// pass created (1 when there is one) and makes the first current; next makes the following one
// current (the last stays). The coordinates are physics units, the vector object units; object B
// is -1 for a static plane or without a current report. The list stays until the next
// first-contact call.
int GetObject3DPhysicsFirstContact(uint32_t objID);
int GetObject3DPhysicsNextContact();
float GetObject3DPhysicsContactX();
float GetObject3DPhysicsContactY();
float GetObject3DPhysicsContactZ();
int GetObject3DPhysicsContactVector(uint32_t outPosVec3);
int GetObject3DPhysicsContactObjectB();
// Tests the two bodies where they stand: 1 with a contact point on object A (within 0.05 physics
// units) written to the vector.
int GetObjects3DPhysicsContactPositionVector(uint32_t objA, uint32_t objB, uint32_t outPosVec3);

// Rays keep the hits of their last cast: the closest one, or all of them nearest first. Points
// are vectors in object units; the sphere radius is physics units. Hits name the object, -1 for a
// static plane or an index outside the hits (float indices are truncated). The fraction is the
// closest hit's (1 after an all-hits cast); a contact position is the segment's point at its hit
// (the sphere's centre for a sphere cast), (-s, -s, -s) and result 0 without that hit. The
// object forms cast and tell whether the object is hit (in all-hits mode, any hit).
uint32_t Create3DPhysicsRay();
void Delete3DPhysicsRay(uint32_t rayID);
int Ray3DPhysicsExist(uint32_t rayID);
void RayCast3DPhysics(uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, int allHits);
int RayCast3DPhysicsObject(uint32_t objID, uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, int allHits);
void SphereCast3DPhysics(uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, float radius);
int SphereCast3DPhysicsObject(uint32_t objID, uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, float radius);
int Get3DPhysicsRayCastNumHits(uint32_t rayID);
int Get3DPhysicsRayCastClosestObjectHit(uint32_t rayID);
int Get3DPhysicsRayCastObjectHit(uint32_t rayID, float index);
float Get3DPhysicsRayCastFraction(uint32_t rayID);
int Get3DPhysicsRayCastClosestContactPosition(uint32_t rayID, uint32_t outVec3);
int Get3DPhysicsRayCastContactPosition(uint32_t rayID, float index, uint32_t outVec3);
// Writes nothing without hits.
void Get3DPhysicsRayCastNormalVector(uint32_t rayID, uint32_t outVec3);

// Shape files in Bullet's format, in physics units: saved as "<name>.bcs" in the write folder,
// loaded by the full file name from the write or the read folder. 1 when written or replaced.
int SaveObjectShape(uint32_t objID, const char* fileName);
int LoadObjectShape(uint32_t objID, const char* fileName);

// Joints between the bodies of two objects, at a position vector and turned from their axis
// (hinge Z, others X) towards a rotation vector (not (0, 0, 0)). Results are joint IDs, 0 on
// failure. Deleting or replacing a body deletes the joints that hold it.
uint32_t Create3DPhysicsHingeJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3,
                                   int disableCollisions);
uint32_t Create3DPhysicsConeTwistJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3,
                                       uint32_t rotationVec3, int disableCollisions);
uint32_t Create3DPhysicsSliderJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3);
uint32_t Create3DPhysics6DOFJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3);
uint32_t Create3DPhysicsFixedJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3);
void Delete3DPhysicsJoint(uint32_t jointID);
void Set3DPhysicsJointEnabled(uint32_t jointID, int enabled);
int Get3DPhysicsJointEnabled(uint32_t jointID);
// The joint breaks when its impulse passes the sum of the two masses times the threshold; not
// set when a body is static or kinematic.
void Set3DPhysicsJointBreakingThreshold(uint32_t jointID, float threshold);
// New vectors: the joint's place, and the x, y, z of its rotation quaternion times 57.295776.
uint32_t Get3DPhysicsJointPositionVector(uint32_t jointID);
uint32_t Get3DPhysicsJointRotationVector(uint32_t jointID);

// Motors and limits; limit angles in degrees.
void Set3DPhysicsHingeJointMotorIsEnabled(uint32_t jointID, int enabled);
void Set3DPhysicsHingeJointMaxMotorImpulse(uint32_t jointID, float impulse);
// A target angle reached over the time since the last world step.
void Set3DPhysicsHingeJointMotorVelocity(uint32_t jointID, float value);
void Set3DPhysicsJointHingeLimits(uint32_t jointID, float low, float high);
void Set3DPhysicsSliderJointPoweredLinearMotorIsEnabled(uint32_t jointID, int enabled);
void Set3DPhysicsSliderJointMaxLinearMotorForce(uint32_t jointID, float force);
void Set3DPhysicsSliderJointTargetLinearMotorVelocity(uint32_t jointID, float velocity);
void Set3DPhysicsSliderJointLinearLimits(uint32_t jointID, float lower, float upper);
void Set3DPhysicsSliderJointAngularLimits(uint32_t jointID, float lower, float upper);
void Set3DPhysicsJointConeTwistLimits(uint32_t jointID, float swingSpan1, float swingSpan2, float twistSpan);
void Set3DPhysicsTwistJointMotorIsEnabled(uint32_t jointID, int enabled);
void Set3DPhysicsTwistJointMaxMotorImpulse(uint32_t jointID, float impulse);
// The vector's x, y, z are roll, pitch and yaw in radians.
void Set3DPhysicsTwistJointMotorRotationTarget(uint32_t jointID, uint32_t rotationVec3);

// Holds a dynamic body softly at a point that the caller moves. -1 on every failure.
uint32_t Create3DPhysicsPickJoint(uint32_t objectID, uint32_t positionVec3);
void Update3DPhysicsPickJoint(uint32_t jointID, uint32_t positionVec3);
// Deletes the pick joint and lets the body sleep again.
void Delete3DPhysicsPickJoint(uint32_t jointID);

// Character controllers walk an object on a capsule (axis 0, 1 or 2) that slides along walls,
// climbs steps and falls; the object sits at the controller's centre minus the offset vector.
// The facing vector names where the object's model looks: (1, 0, 0), (-1, 0, 0) or (0, 0, -1)
// turn it to look along +Z. One controller per object.
void Create3DPhysicsCharacterController(uint32_t objID, int axis, uint32_t offsetVec3, uint32_t facingVec3,
                                        float crouchScale);
void Delete3DPhysicsCharacterController(uint32_t objID);
int Get3DPhysicsCharacterControllerExists(uint32_t objID);
void Set3DPhysicsCharacterControllerGravity(uint32_t objID, float gravity);
float Get3DPhysicsCharacterControllerGravity(uint32_t objID);
void Set3DPhysicsCharacterControllerFallSpeed(uint32_t objID, float speed);
void Set3DPhysicsCharacterControllerJumpSpeed(uint32_t objID, float speed);
// Degrees.
void Set3DPhysicsCharacterControllerMaxSlope(uint32_t objID, float angle);
float Get3DPhysicsCharacterControllerMaxSlope(uint32_t objID);
void Set3DPhysicsCharacterControllerStepHeight(uint32_t objID, float height);
void Set3DPhysicsCharacterControllerPosition(uint32_t objID, float x, float y, float z);
// Direction 0 stop, 1 forward, 2 backward, 3 left, 4 right; speed in units per second.
void Move3DPhysicsCharacterController(uint32_t objID, int direction, float speed);
void Move3DPhysicsCharacterController(uint32_t objID, float x, float z, float speed);
// Turns later walking directions about Y, in degrees.
void Rotate3DPhysicsCharacterController(uint32_t objID, float angle);
// Only from the ground.
void Jump3DPhysicsCharacterController(uint32_t objID);
void Crouch3DPhysicsCharacterController(uint32_t objID);
// Stands up now, or by itself once there is room above.
void Stand3DPhysicsCharacterController(uint32_t objID);
// Shows the capsule of the posture taken next.
void Debug3DPhysicsCharacterController(uint32_t objID, int debug);
void Debug3DPhysicsWorld();

// Rag dolls: a skinned object's skeleton driven by capsule bodies between its bones. Built on the
// current rag doll: create it, add bones (capsules between two skeleton bones, numbered from 1 as
// GetObjectBoneName takes them), join them, assign every skeleton bone to a capsule, set damping
// and sleeping, and finalise. From then on every world step moves the assigned bones until the
// rag doll is deleted. The others name a rag doll by its object's ID. A capsule's body goes only
// with its rag doll: the body commands refuse it.
void Create3DPhysicsRagDoll(uint32_t objID, float totalMass);
// The new rag-doll bone's index from 0; -1 on failure.
int Add3DPhysicsRagDollBone(int startBone, int endBone, float diameter, int collisionGroup, int collisionMask);
// Limits in degrees, counted from the angle between the two bones.
void Add3DPhysicsRagDollHingeJoint(int boneA, int boneB, int objectBone, uint32_t jointRotationVec3, float minLimit,
                                   float maxLimit);
// Limits vector: twist span, swing span 2, swing span 1, in degrees.
void Add3DPhysicsRagDollTwistJoint(int boneA, int boneB, int objectBone, uint32_t jointRotationVec3,
                                   uint32_t limitsVec3);
void AssignTo3DPhysicsRagollBoneObjectBone(int ragDollBone, int objectBone);
void Set3DPhysicsRagdollDamping(float linear, float angular);
void Set3DPhysicsRagdollDeactivationTime(float time);
void Set3DPhysicsRagdollSleepingThresholds(float linear, float angular);
// Spreads the total mass over the bones by diameter squared times length.
void Finalize3DPhysicsRagDoll();
void Delete3DPhysicsRagdoll(uint32_t objID);
int Get3DPhysicsRagdollExist(uint32_t objID);
// The rag doll's object ID for its own object or one of its capsule objects; -1 when none.
int Get3DPhysicsRagdollFromBoneObject(uint32_t objID);
int Is3dPhysicsRagdollStatic(uint32_t objID);
void Set3DphysicsRagdollStatic(uint32_t objID, int isStatic);
// Non-zero keeps the bones awake for good; 0 lets them sleep.
void Set3DPhysicsRagdollDeactivation(uint32_t objID, int mode);
void Set3DPhysicsRagdollBonesVisible(uint32_t objID, int visible);

}  // namespace zyr
