/*
 * Packs plain values into a fixed 1400-byte buffer and unpacks them through two separate cursors:
 * m_iSize moves on appends, m_iPtr on reads. The Add methods ask Fits before Append copies, so a
 * value goes in whole or not at all. Values carry no type tag and are copied in the machine's own
 * byte layout, so the reader must take them in the order and with the types the writer used.
 */
#include "network/cnetworkmessage.h"

#include <cstring>

#include "zyr.h"

namespace zyr {

bool cNetworkPacket::Fits(uint32_t count, const char* overflow) const {
  // The 64-bit sum cannot wrap, so a huge count is refused too. With 1398 bytes written, an int
  // would reach 1402 and fails.
  if (uint64_t(m_iSize) + count <= kCapacity) return true;
  Error(overflow);
  return false;
}

void cNetworkPacket::Append(const void* bytes, uint32_t count) {
  std::memcpy(m_data + m_iSize, bytes, count);
  m_iSize += count;
}

void cNetworkPacket::Read(void* bytes, uint32_t count) {
  std::memcpy(bytes, m_data + m_iPtr, count);
  m_iPtr += count;
}

void cNetworkPacket::AddByte(uint8_t value) {
  if (Fits(1, "Failed to add byte to packet, amount of total data exceeds the maximum packet size of 1400"))
    Append(&value, 1);
}

void cNetworkPacket::AddData(const void* data, uint32_t count) {
  if (!data || !count) return;
  if (Fits(count, "Failed to add data to packet, amount of total data exceeds the maximum packet size of 1400"))
    Append(data, count);
}

void cNetworkPacket::AddInt(int32_t value) {
  if (Fits(4, "Failed to add int to packet, amount of total data exceeds the maximum packet size of 1400"))
    Append(&value, 4);
}

void cNetworkPacket::AddUInt(uint32_t value) {
  if (Fits(4, "Failed to add int to packet, amount of total data exceeds the maximum packet size of 1400"))
    Append(&value, 4);
}

void cNetworkPacket::AddFloat(float value) {
  if (Fits(4, "Failed to add float to packet, amount of total data exceeds the maximum packet size of 1400"))
    Append(&value, 4);
}

void cNetworkPacket::AddString(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  // One test covers the 4-byte length and the text, so a length is never left without its text.
  // For a text above 1400 bytes the test uses 1401, which cannot fit; narrowing the true length to
  // 32 bits could give a small number.
  if (!Fits(uint32_t(length > kCapacity ? kCapacity + 1 : length + 4),
            "Failed to add string to packet, amount of total data exceeds the maximum packet size of 1400"))
    return;
  const uint32_t count = uint32_t(length);
  Append(&count, 4);
  Append(text, count);
}

uint8_t cNetworkPacket::GetByte() {
  uint8_t value = 0;
  if (Readable(1)) Read(&value, 1);
  return value;
}

int32_t cNetworkPacket::GetInt() {
  int32_t value = 0;
  if (Readable(4)) Read(&value, 4);
  return value;
}

uint32_t cNetworkPacket::GetUInt() {
  uint32_t value = 0;
  if (Readable(4)) Read(&value, 4);
  return value;
}

float cNetworkPacket::GetFloat() {
  float value = 0;
  if (Readable(4)) Read(&value, 4);
  return value;
}

int32_t cNetworkPacket::GetString(ZYRString& out) {
  out.ClearTemp();
  if (!Readable(4)) return 0;
  uint32_t count;
  Read(&count, 4);
  if (count == 0 || m_iPtr == kCapacity) return 0;
  // A length beyond the buffer is cut to what is left: at position 1394 a claimed 50 becomes 6.
  if (count > kCapacity - m_iPtr) count = kCapacity - m_iPtr;
  out.AppendN(reinterpret_cast<const char*>(m_data + m_iPtr), count);
  m_iPtr += count;
  return int32_t(count);
}

uint32_t cNetworkPacket::GetData(void* data, uint32_t count) {
  if (!data || !count || m_iPtr == kCapacity) return 0;
  if (count > kCapacity - m_iPtr) count = kCapacity - m_iPtr;
  Read(data, count);
  return count;
}

void cNetworkPacket::SetPos(uint32_t position) {
  // 1400 itself is allowed and means nothing is left. Above it, kCapacity - m_iPtr in GetString
  // and GetData would wrap.
  if (position > kCapacity) {
    Error("Failed to set packet pointer position, value too large");
    return;
  }
  m_iPtr = position;
}

void cNetworkPacket::Copy(const cNetworkPacket& other) {
  std::memmove(m_data, other.m_data, other.m_iSize);
  m_iSize = other.m_iSize;
  m_iPtr = 0;
}

}  // namespace zyr
