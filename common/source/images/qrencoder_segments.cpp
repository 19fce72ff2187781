// Cutting the text into mode segments, merging them where fewer bits result, and writing their
// bit stream.
#include <cstring>

#include "core/zyrstring.h"
#include "images/qrencoder_state.h"

namespace zyr::qr {
namespace {

// Character-count indicator widths by version group and mode.
constexpr int kCountWidths[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
constexpr uint32_t kModeIndicators[4] = {0x1, 0x2, 0x4, 0x8};

const int* widths = kCountWidths[0];  // of the group being analysed

// 0-44, or -1 for a byte outside the alphanumeric set.
int AlphanumericValue(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'Z') return byte - 'A' + 10;
  const char* symbols = " $%*+-./:";
  const char* found = byte ? std::strchr(symbols, byte) : nullptr;
  return found ? int(found - symbols) + 36 : -1;
}

bool IsKanjiPair(uint8_t first, uint8_t second) {
  if (!((first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xEB)) || second < 0x40) return false;
  return !(first == 0x9F && second > 0xFC) && !(first == 0xEB && second > 0xBF);
}

int Bits(uint8_t mode, int length) {
  const int header = 4 + widths[mode];
  switch (mode) {
    case kNumeric: return header + 10 * (length / 3) + (length % 3 == 0 ? 0 : length % 3 == 1 ? 4 : 7);
    case kAlphanumeric: return header + 11 * (length / 2) + 6 * (length % 2);
    case kByte: return header + 8 * length;
    default: return header + 13 * (length / 2);
  }
}

int Bits(int index) { return Bits(state.segments[index].mode, state.segments[index].length); }

bool Is(int index, uint8_t mode) {
  return index >= 0 && index < state.segmentCount && state.segments[index].mode == mode;
}

// Segment `into` takes over the bytes of segment `from`, which goes.
void Absorb(int into, int from) {
  state.segments[into].length += state.segments[from].length;
  std::memmove(&state.segments[from], &state.segments[from + 1],
               sizeof(QRSegment) * size_t(state.segmentCount - from - 1));
  --state.segmentCount;
}

// Kanji pairs are looked for only in text that is not UTF-8: UTF-8 lead and continuation bytes
// look like Kanji pairs and would read back as other characters.
bool Classify(const uint8_t* text, int length, bool kanji) {
  std::memset(state.segments, 0, sizeof state.segments);
  state.segmentCount = 0;
  for (int i = 0; i < length;) {
    int bytes = 1;
    uint8_t mode = kByte;
    if (kanji && i + 1 < length && IsKanjiPair(text[i], text[i + 1])) mode = kKanji, bytes = 2;
    else if (text[i] >= '0' && text[i] <= '9') mode = kNumeric;
    else if (AlphanumericValue(text[i]) >= 0) mode = kAlphanumeric;
    if (Is(state.segmentCount - 1, mode)) {
      state.segments[state.segmentCount - 1].length += bytes;
    } else {
      if (state.segmentCount == kQRMaxSegments) return false;
      state.segments[state.segmentCount++] = {mode, bytes};
    }
    i += bytes;
  }
  return true;
}

// Numeric and alphanumeric neighbours become one alphanumeric segment where that is shorter,
// unless joining one of them to an 8-bit neighbour is shorter still.
void MergeAlphanumeric() {
  for (int p = 0; p < state.segmentCount - 1;) {
    const uint8_t a = state.segments[p].mode, b = state.segments[p + 1].mode;
    const bool pair = (a == kNumeric && b == kAlphanumeric) || (a == kAlphanumeric && b == kNumeric);
    const int both = state.segments[p].length + state.segments[p + 1].length;
    const int together = Bits(kAlphanumeric, both);
    if (!pair || together >= Bits(p) + Bits(p + 1)) {
      ++p;
      continue;
    }
    int front = 0, back = 0;
    bool frontCounts = false, backCounts = false;
    if (Is(p - 1, kByte)) {
      const int before = state.segments[p - 1].length;
      front = Bits(kByte, before + state.segments[p].length) + Bits(p + 1);
      frontCounts = front <= together + Bits(kByte, before);
    }
    if (Is(p + 2, kByte)) {
      const int after = state.segments[p + 2].length;
      back = Bits(p) + Bits(kByte, state.segments[p + 1].length + after);
      backCounts = back <= together + Bits(kByte, after);
    }
    if (frontCounts && (!backCounts || front < back)) {
      Absorb(p - 1, p);
    } else if (backCounts) {
      state.segments[p + 1].mode = kByte;
      Absorb(p + 1, p + 2);
    } else {
      if (Is(p + 2, kAlphanumeric)) Absorb(p + 1, p + 2);
      state.segments[p].mode = kAlphanumeric;
      Absorb(p, p + 1);
      if (Is(p - 1, kAlphanumeric)) Absorb(p - 1, p);
    }
  }
}

// Neighbours become one 8-bit segment where that is shorter, counting the headers saved by
// 8-bit segments on either side.
void MergeIntoBytes() {
  const int byteHeader = 4 + widths[kByte];
  for (int p = 0; p < state.segmentCount - 1;) {
    const int apart = Bits(p) + Bits(p + 1);
    int joined = Bits(kByte, state.segments[p].length + state.segments[p + 1].length);
    if (Is(p - 1, kByte)) joined -= byteHeader;
    if (Is(p + 2, kByte)) joined -= byteHeader;
    if (joined >= apart) {
      ++p;
      continue;
    }
    if (Is(p - 1, kByte)) {
      Absorb(p - 1, p);
      --p;
    }
    if (Is(p + 2, kByte)) Absorb(p + 1, p + 2);
    state.segments[p].mode = kByte;
    Absorb(p, p + 1);
    if (p > 0) --p;
  }
}

// False once the bits would pass the data buffer.
bool Put(uint32_t value, int count) {
  if (state.bitCount + count > kMaxBits) return false;
  for (int i = count - 1; i >= 0; --i, ++state.bitCount)
    if ((value >> i) & 1) state.dataCodewords[state.bitCount >> 3] |= uint8_t(0x80 >> (state.bitCount & 7));
  return true;
}

bool PutSegment(const QRSegment& segment, const uint8_t* text) {
  const int n = segment.length;
  if (!Put(kModeIndicators[segment.mode], 4)) return false;
  if (!Put(uint32_t(segment.mode == kKanji ? n / 2 : n), widths[segment.mode])) return false;
  switch (segment.mode) {
    case kNumeric:
      for (int i = 0; i < n; i += 3) {
        const int digits = n - i < 3 ? n - i : 3;
        uint32_t value = 0;
        for (int d = 0; d < digits; ++d) value = value * 10 + uint32_t(text[i + d] - '0');
        if (!Put(value, digits * 3 + 1)) return false;
      }
      return true;
    case kAlphanumeric:
      for (int i = 0; i < n; i += 2) {
        const bool pair = i + 1 < n;
        const int value = pair ? 45 * AlphanumericValue(text[i]) + AlphanumericValue(text[i + 1])
                               : AlphanumericValue(text[i]);
        if (!Put(uint32_t(value), pair ? 11 : 6)) return false;
      }
      return true;
    case kByte:
      for (int i = 0; i < n; ++i)
        if (!Put(text[i], 8)) return false;
      return true;
    default:
      for (int i = 0; i < n; i += 2) {
        uint32_t value = uint32_t(text[i]) << 8 | text[i + 1];
        value -= value >= 0x8140 && value <= 0x9FFC ? 0x8140 : 0xC140;
        if (!Put((value >> 8) * 0xC0 + (value & 0xFF), 13)) return false;
      }
      return true;
  }
}

}  // namespace

bool AnalyseText(const uint8_t* text, int length, int group) {
  widths = kCountWidths[group];
  const bool utf8 = ZYRString::IsUTF8(reinterpret_cast<const char*>(text), nullptr, uint32_t(length));
  if (!Classify(text, length, !utf8)) return false;
  MergeAlphanumeric();
  MergeIntoBytes();
  std::memset(state.dataCodewords, 0, sizeof state.dataCodewords);
  state.bitCount = 0;
  for (int i = 0; i < state.segmentCount; ++i) {
    if (!PutSegment(state.segments[i], text)) return false;
    text += state.segments[i].length;
  }
  return true;
}

}  // namespace zyr::qr
