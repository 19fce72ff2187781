// Terrain: height-map samples from an image, a raw file or an array, smoothed and split into
// meshes, and the height query on them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "core/zyrstring.h"
#include "files/cfile.h"
#include "images/cimage.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyr {

namespace {

// Filters each line of count values, step apart, first values lineStep apart: 1/4, 1/2, 1/4,
// with the value itself standing in for a missing neighbour.
void SmoothLines(const float* in, float* out, int lines, int count, size_t lineStep, size_t step) {
  for (int line = 0; line < lines; ++line) {
    const float* a = in + line * lineStep;
    float* b = out + line * lineStep;
    for (int i = 0; i < count; ++i) {
      const float here = a[i * step];
      const float before = i > 0 ? a[(i - 1) * step] : here;
      const float after = i + 1 < count ? a[(i + 1) * step] : here;
      b[i * step] = 0.25f * before + 0.5f * here + 0.25f * after;
    }
  }
}

void Smooth(uint16_t* samples, int columns, int rows, int passes) {
  const size_t n = size_t(columns) * size_t(rows);
  // Working in floats keeps the fractions between passes; they are dropped only once, when the
  // samples are written back.
  std::vector<float> values(samples, samples + n), across(n);
  for (int pass = 0; pass < passes; ++pass) {
    // Rows are filtered into across and columns back into values, so each pass ends with its
    // result in values. The second call swaps the two steps: its lines start one sample apart and
    // its neighbours lie a whole row apart.
    SmoothLines(values.data(), across.data(), rows, columns, size_t(columns), 1);
    SmoothLines(across.data(), values.data(), columns, rows, 1, size_t(columns));
  }
  for (size_t i = 0; i < n; ++i) samples[i] = uint16_t(int32_t(values[i]));
}

// The text after the last ".", lower-cased; empty without one.
ZYRString Extension(const char* file) {
  const char* dot = std::strrchr(file, '.');
  ZYRString extension(dot ? dot + 1 : "");
  extension.Lower();
  return extension;
}

// The flag is shared by all objects, so the tilt warning appears once per run, not once per
// terrain.
bool g_bTiltWarningGiven = false;

}  // namespace

void cObject3D::CreateFromHeightMap(const char* imageFile, float width, float height, float length, int smoothing,
                                    int split) {
  // The image loader stands its built-in picture in for a missing file; such a file gives flat
  // terrain instead.
  cImage image;
  const bool exists = GetFileExists(imageFile);
  if (!exists) ReportMessage("Error", __FILE__, __LINE__, "Could not find image: %s", imageFile ? imageFile : "");
  if (!exists || !image.Load(imageFile, false)) {
    // The flat grid takes its counts from the sizes, which must then be whole numbers an int holds.
    constexpr float kLargestCount = 2147483520.0f;  // the largest float below 2^31
    // The test is written as a negated "within limits" so that NaN, which fails every comparison,
    // is rejected along with infinities.
    if (!(std::fabs(width) <= kLargestCount && std::fabs(height) <= kLargestCount)) {
      ReportMessage("Error", __FILE__, __LINE__,
                    "Failed to create flat height map, its width %f and height %f must be finite numbers", width,
                    height);
      return;
    }
    BuildHeightMap(nullptr, 0, 0, width, height, length, smoothing, split);
    return;
  }
  CreateFromHeightMapImage(&image, width, height, length, smoothing, split);
}

void cObject3D::CreateFromHeightMapImage(cImage* image, float width, float height, float length, int smoothing,
                                         int split) {
  if (!image) return;
  uint8_t* pixels = nullptr;
  if (!image->GetRawData(&pixels) || !pixels) {
    Warning("Failed to get image data");
    return;
  }
  const int columns = int(image->GetWidth()), rows = int(image->GetHeight());
  std::vector<uint16_t> samples(size_t(columns) * size_t(rows));
  // Only the first of each pixel's four bytes is used. A byte of 255 becomes 65280, so the
  // brightest pixel reaches about 0.996 of the full height.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(pixels[i * 4] * 256);
  // The pixel array returned by GetRawData is owned here and must be freed once the samples are
  // copied out.
  delete[] pixels;
  BuildHeightMap(samples.data(), columns, rows, width, height, length, smoothing, split);
}

bool cObject3D::CreateFromRawHeightMap(const char* file, float width, float height, float length, int smoothing,
                                       int split, int columns, int rows) {
  // Counts below 1, or a grid beyond 32 bits of samples, cannot be read.
  if (columns < 1 || rows < 1 || uint64_t(columns) * uint64_t(rows) > 0xFFFFFFFFu) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load height map %s, the sample counts %d x %d must be at least 1 and fit in 32 bits",
                  file ? file : "", columns, rows);
    return false;
  }
  cFile in;
  if (!in.OpenToRead(file)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to open .raw HeightMap data %s, file does not exist",
                  file ? file : "");
    return false;
  }
  // The grid is read only from samples the file holds, so a file's size bounds the work.
  const bool floats = std::strcmp(Extension(file).GetStr(), "dat") == 0;
  const size_t count = size_t(columns) * size_t(rows);
  // A .dat file has four leading bytes and then four-byte floats; other files hold two-byte
  // samples only. A 3 x 2 grid needs 28 bytes in the first form and 12 in the second.
  const uint64_t needed = floats ? 4 + uint64_t(count) * 4 : uint64_t(count) * 2;
  if (in.GetSize() < needed) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load height map %s, the file holds fewer than the %d x %d samples asked for",
                  file ? file : "", columns, rows);
    return false;
  }
  std::vector<uint16_t> samples(count);
  if (floats) {
    std::vector<char> bytes(count * 4);
    char skipped[4];
    in.ReadData(skipped, 4);
    in.ReadData(bytes.data(), uint32_t(bytes.size()));
    for (int r = 0; r < rows; ++r) {
      // The float rows are stored in the opposite order to the height map: with three rows, row 0
      // is read from the third stored one.
      const char* stored = bytes.data() + size_t(rows - 1 - r) * size_t(columns) * 4;
      for (int c = 0; c < columns; ++c) {
        float value;
        // The copy avoids reading a float through a char pointer, which need not be aligned for
        // it.
        std::memcpy(&value, stored + size_t(c) * 4, 4);
        const double scaled = std::trunc(double(value) * kFloatSampleScale);
        // Only the low 16 bits are kept; values beyond any integer become 0.
        const int64_t whole = std::isfinite(scaled) && std::fabs(scaled) < 9.2e18 ? int64_t(scaled) : 0;
        // The conversion wraps modulo 65536, so 65537 becomes 1 and -1 becomes 65535.
        samples[size_t(r) * size_t(columns) + size_t(c)] = uint16_t(whole);
      }
    }
  } else {
    std::vector<uint8_t> bytes(count * 2);
    in.ReadData(reinterpret_cast<char*>(bytes.data()), uint32_t(bytes.size()));
    // Samples are stored low byte first and assembled by hand, so the result does not depend on
    // the machine's byte order: 0x34, 0x12 gives 0x1234.
    for (size_t i = 0; i < count; ++i) samples[i] = uint16_t(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
  }
  in.Close();
  BuildHeightMap(samples.data(), columns, rows, width, height, length, smoothing, split);
  return true;
}

void cObject3D::BuildHeightMap(const uint16_t* samples, int columns, int rows, float width, float height, float length,
                               int smoothing, int split) {
  DeleteMeshes();
  delete[] heightMap;
  if (samples) {
    const size_t n = size_t(columns) * size_t(rows);
    // The object keeps its own copy, since callers pass buffers that end with their own scope, and
    // smoothing then leaves the caller's samples untouched.
    heightMap = new uint16_t[n];
    std::memcpy(heightMap, samples, n * sizeof(uint16_t));
    if (smoothing > 0) Smooth(heightMap, columns, rows, smoothing);
  } else {
    columns = std::max(1, int(std::floor(width)));
    rows = std::max(1, int(std::floor(height)));
    // The trailing parentheses zero the array, which makes the terrain flat.
    heightMap = new uint16_t[size_t(columns) * size_t(rows)]();
  }
  heightMapColumns = columns;
  heightMapRows = rows;
  heightMapSizeX = width;
  heightMapHeight = height;
  heightMapSizeZ = length;

  // The split is capped so that each block spans at least one cell in both directions. A grid with
  // a single row or column gives 0 and builds no meshes.
  const int s = std::min({std::max(split, 1), columns - 1, rows - 1});
  if (s > 0) {
    meshCount = uint32_t(s * s);
    meshes = new cMesh*[meshCount];
    // Block edges are rounded from fractional steps. Eleven columns split in three step by 3.33,
    // giving blocks 0 to 3, 3 to 7 and 7 to 10.
    const float cw = float(columns - 1) / float(s), rh = float(rows - 1) / float(s);
    float column = 0, row = rh;
    int firstColumn = 0, firstRow = 0, lastRow = Round(rh);
    for (uint32_t m = 0; m < meshCount; ++m) {
      column += cw;
      // The last valid edge is columns - 1; the extra 0.01 absorbs rounding error in the running
      // sum, so the final block of a band is not mistaken for the next band.
      if (column > float(columns) - 0.99f) {  // the next band of blocks
        firstRow = lastRow;
        row += rh;
        lastRow = Round(row);
        // The step for this block is already included, so the column restarts at cw and not at 0.
        column = cw;
        firstColumn = 0;
      }
      const int lastColumn = Round(column);
      meshes[m] = new cMesh(this);
      meshes[m]->CreateHeightMapChunk(heightMap, uint32_t(columns - 1), uint32_t(rows - 1), uint32_t(firstColumn),
                                      uint32_t(lastColumn), uint32_t(firstRow), uint32_t(lastRow), width, height,
                                      length);
      // Neighbouring blocks share their border column, as bands share their border row, so no gap
      // opens between meshes.
      firstColumn = lastColumn;
    }
  }
  // The casts test this flag, so rebuilt terrain is not hit until it is set again.
  flags &= ~kCollision;
  CreateCollisionData();
}

float cObject3D::GetHeightMapHeight(float x, float z) {
  // Without a map the answer is 0, the same as for points outside the terrain, so callers cannot
  // tell these from a real height of 0.
  if (!heightMap) return 0;
  const ZYRVector& position = GetWorldPosition();
  const ZYRVector& scale = GetWorldScale();
  ZYRVector d(x - position.x, 0, z - position.z);
  d.Mult(Conjugate(GetWorldRotation()));
  const float lx = d.x / scale.x, ly = d.y / scale.y, lz = d.z / scale.z;
  // The offset starts with a y of 0, and turning about the y axis keeps it there. A y that appears
  // after the inverse rotation therefore means the object is tilted.
  if (std::fabs(ly) > 0.001f && !g_bTiltWarningGiven) {
    g_bTiltWarningGiven = true;
    Warning(
        "Using GetHeightMapHeight on an object that has rotation in the X and Z directions will not produce "
        "meaningful results");
  }
  const float col = lx / heightMapSizeX * float(heightMapColumns - 1);
  // Rows run against z: row 0 lies at the far edge. With a length of 100 and 11 rows, a local z of
  // 30 gives row 7.
  const float row = (heightMapSizeZ - lz) / heightMapSizeZ * float(heightMapRows - 1);
  // This check keeps the four sample indices below inside the array, and its negated form also
  // turns away NaN.
  if (!(col >= 0 && col <= float(heightMapColumns - 1) && row >= 0 && row <= float(heightMapRows - 1))) return 0;
  const int c0 = int(std::floor(col)), c1 = int(std::ceil(col));
  const int r0 = int(std::floor(row)), r1 = int(std::ceil(row));
  // These are the weights of the lower column and row: column 2.25 gives sample 2 a weight of 0.75
  // and sample 3 the remaining 0.25. On a whole column both indices are equal, so the weights do
  // not matter.
  const float fc = float(c1) - col, fr = float(r1) - row;
  const float unit = heightMapHeight / 65535;
  auto sample = [&](int r, int c) { return float(heightMap[size_t(r) * size_t(heightMapColumns) + size_t(c)]) * unit; };
  auto along = [&](int r) { return sample(r, c0) * fc + sample(r, c1) * (1 - fc); };
  // The height is interpolated along the two rows, then between them, and finally raised by the
  // object's world y.
  return along(r1) * (1 - fr) + along(r0) * fr + position.y;
}

}  // namespace zyr
