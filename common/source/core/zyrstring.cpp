// ZYRString storage: construction, assignment, the buffer rule and conversion to numbers.
#include "core/zyrstring.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace zyr {

ZYRString::ZYRString(const char* text, uint32_t sizeHint) {
  if (!text) return;
  if (sizeHint && sizeHint <= kMaxBytes) {
    const uint32_t bytes = BoundedLength(text, sizeHint + 1);
    uint32_t chars = 0;
    if (bytes <= sizeHint && IsUTF8(text, &chars, bytes)) {
      m_pData = static_cast<char*>(std::malloc(sizeHint + 1));
      std::memcpy(m_pData, text, bytes + 1);
      m_iNumChars = chars;
      m_iNumBytes = bytes;
      m_iBufferSize = sizeHint + 1;
      return;
    }
  }
  SetStr(text);
}

ZYRString::ZYRString(const ZYRString& other) { SetStr(other); }

void ZYRString::FreeBuffer() {
  DropBuffer();
  m_pData = nullptr;
  m_iNumChars = m_iNumBytes = m_iBufferSize = 0;
  ResetCache();
}

// Empty-text rule: an emptied string keeps a small buffer for the next text.
void ZYRString::MakeEmpty() {
  const uint32_t size = m_iBufferSize <= 3   ? 4
                        : m_iBufferSize < 10 ? m_iBufferSize
                                             : m_iBufferSize / 2;
  if (size != m_iBufferSize) {
    DropBuffer();
    m_pData = static_cast<char*>(std::malloc(size));
    m_iBufferSize = size;
  }
  m_pData[0] = 0;
  m_iNumChars = m_iNumBytes = 0;
  ResetCache();
}

void ZYRString::Reserve(uint32_t numBytes, bool keep) {
  // A kept text must still fit, whatever length the caller asks for.
  const uint64_t wanted = std::max<uint64_t>({3, numBytes, keep ? m_iNumBytes : 0});
  uint64_t size = m_iBufferSize;
  if (wanted < size) {
    if (wanted * 3 < size) size /= 2;
  } else {
    size = std::min<uint64_t>(wanted + wanted / 2, UINT32_MAX);
  }
  if (size == m_iBufferSize) return;
  char* buffer = static_cast<char*>(std::malloc(size));
  if (keep && m_pData) {
    std::memcpy(buffer, m_pData, m_iNumBytes + 1);
  } else {
    // The old text is gone, so the counts must not describe it any more.
    buffer[0] = 0;
    m_iNumChars = m_iNumBytes = 0;
    ResetCache();
  }
  DropBuffer();
  m_pData = buffer;
  m_iBufferSize = uint32_t(size);
}

bool ZYRString::PointsInto(const char* text) const {
  const std::less<const char*> before;
  return m_pData && !before(text, m_pData) && before(text, m_pData + m_iBufferSize);
}

// Stores a text that passed validation; it may be a part of this string's own text.
void ZYRString::Assign(const char* text, uint32_t numBytes, uint32_t numChars) {
  const bool inPlace = PointsInto(text);
  if (inPlace) {
    std::memmove(m_pData, text, numBytes);
  } else {
    Reserve(numBytes, false);
    std::memcpy(m_pData, text, numBytes);
  }
  m_pData[numBytes] = 0;
  m_iNumBytes = numBytes;
  m_iNumChars = numChars;
  ResetCache();
  if (inPlace) Reserve(numBytes, true);
}

void ZYRString::SetStr(const ZYRString& other) {
  if (other.m_pData == m_pData) return;
  if (!other.m_pData) {
    FreeBuffer();
    return;
  }
  Reserve(other.m_iNumBytes, false);
  std::memcpy(m_pData, other.m_pData, other.m_iNumBytes + 1);
  m_iNumChars = other.m_iNumChars;
  m_iNumBytes = other.m_iNumBytes;
  m_iCacheOffset = other.m_iCacheOffset;
  m_iCacheIndex = other.m_iCacheIndex;
}

void ZYRString::SetStr(const char* text) {
  if (!text) {
    FreeBuffer();
    return;
  }
  const uint32_t bytes = BoundedLength(text, kMaxBytes + 1);
  if (bytes == 0 || bytes > kMaxBytes) {
    MakeEmpty();
    return;
  }
  AssignConverted(text, bytes);
}

void ZYRString::SetStrN(const char* text, uint32_t maxBytes) {
  if (!text || !text[0] || maxBytes == 0) {
    FreeBuffer();
    return;
  }
  const uint32_t bytes = BoundedLength(text, std::min(maxBytes, kMaxBytes + 1));
  if (bytes > kMaxBytes) {
    MakeEmpty();
    return;
  }
  AssignConverted(text, bytes);
}

// Validates the text, converting it from Windows-1252 when needed; a conversion that grows
// past the limit leaves an empty string.
void ZYRString::AssignConverted(const char* text, uint32_t numBytes) {
  const ValidText valid(text, numBytes);
  if (valid.bytes > kMaxBytes) {
    MakeEmpty();
    return;
  }
  Assign(valid.text, valid.bytes, valid.chars);
}

void ZYRString::SetStrUTF8(const char* text) {
  if (!text) {
    FreeBuffer();
    return;
  }
  const uint32_t bytes = BoundedLength(text, kMaxBytes + 1);
  if (bytes == 0 || bytes > kMaxBytes) {
    MakeEmpty();
    return;
  }
  Assign(text, bytes, CountLeadChars(text, bytes));
}

void ZYRString::ClearTemp() {
  if (m_pData) m_pData[0] = 0;
  m_iNumChars = m_iNumBytes = 0;
  ResetCache();
}

const char* ZYRString::GetStr() const { return m_pData && m_iNumBytes ? m_pData : ""; }

int ZYRString::ToInt() const {
  // atoi leaves out-of-range values undefined; they saturate here.
  const long long value = std::strtoll(GetStr(), nullptr, 10);
  return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float ZYRString::ToFloat() const { return float(std::atof(GetStr())); }

}  // namespace zyr
