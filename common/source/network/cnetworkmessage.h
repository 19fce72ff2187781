// cNetworkPacket: the 1,400-byte unit of every network payload, values appended in order and read
// back from a read position. cNetworkMessage: a packet with its addressing.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cNetworkPacket {
 public:
  static constexpr uint32_t kCapacity = 1400;

  // Appends report the overflow and leave the packet unchanged.
  void AddByte(uint8_t value);
  void AddData(const void* data, uint32_t count);
  void AddInt(int32_t value);
  void AddUInt(uint32_t value);
  void AddFloat(float value);
  void AddString(const char* text);

  // Reads past the buffer return 0 (nothing for a string) and keep the position.
  uint8_t GetByte();
  int32_t GetInt();
  uint32_t GetUInt();
  float GetFloat();
  int32_t GetString(ZYRString& out);
  uint32_t GetData(void* data, uint32_t count);

  uint32_t GetPos() const { return m_iPtr; }
  void SetPos(uint32_t position);
  uint32_t GetSize() const { return m_iSize; }
  // The other packet's written bytes and size, read from the start.
  void Copy(const cNetworkPacket& other);

  // For a receive that fills the buffer directly.
  uint8_t* GetRaw() { return m_data; }
  const uint8_t* GetRaw() const { return m_data; }
  void SetReceived(uint32_t size) {
    m_iSize = size;
    m_iPtr = 0;
  }

 private:
  bool Fits(uint32_t count, const char* overflow) const;
  bool Readable(uint32_t count) const { return uint64_t(m_iPtr) + count <= kCapacity; }
  void Append(const void* bytes, uint32_t count);
  void Read(void* bytes, uint32_t count);

  // Zeroed, so a read beyond the written size never returns bytes of earlier heap use.
  uint8_t m_data[kCapacity] = {};
  uint32_t m_iPtr = 0;
  uint32_t m_iSize = 0;
};

class cNetworkMessage {
 public:
  cNetworkPacket m_packet;
  uint32_t m_iToClientID = 0;
  uint32_t m_iFromClientID = 0;
  cNetworkMessage* m_pNext = nullptr;
  ZYRString m_sFromIP;
  uint32_t m_iFromPort = 0;
};

// Registers the message under an issued ID; 0, with the message freed, when no ID is free.
uint32_t RegisterNetworkMessage(cNetworkMessage* message);

}  // namespace zyr
