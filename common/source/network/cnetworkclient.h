// cNetworkClient: one client of a multiplayer network as one program sees it: its ID and name,
// ping and connection state, five local user values and the shared variables it publishes.
// cNetworkVariable: a named float or integer; mode 1 counts every set as a change and reads once.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/cidregistry.h"
#include "core/zyrstring.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

class cNetworkVariable {
 public:
  ZYRString m_sName;
  bool m_bChanged = false;
  bool m_bNew = true;
  int32_t m_iMode = 0;
  int32_t m_iType = 0;  // 1 float, 0 integer
  bool m_bRead = false;
  union {
    float f;
    int32_t i;
  } m_value{};
};

class cNetworkClient {
 public:
  static constexpr uint32_t kUserValues = 5;

  cNetworkClient(uint32_t id, const char* name);
  ~cNetworkClient();
  cNetworkClient(const cNetworkClient&) = delete;
  cNetworkClient& operator=(const cNetworkClient&) = delete;

  // Each takes the variable lock.
  void SetFloat(const char* name, float value, int32_t mode);
  void SetInt(const char* name, int32_t value, int32_t mode);
  void ChangeFloat(uint32_t index, float value);
  void ChangeInt(uint32_t index, int32_t value);
  float GetFloat(const char* name);
  int32_t GetInt(const char* name);
  int32_t GetVariableType(uint32_t index);
  int32_t GetVariableType(const char* name);
  bool VariableExists(const char* name);

  void Lock() { winapi::EnterCriticalSection(&m_lock); }
  void Unlock() { winapi::LeaveCriticalSection(&m_lock); }
  // Under the lock: the variables in creation order.
  uint32_t GetVariableCount() const { return m_iVarCount; }
  cNetworkVariable* GetVariable(uint32_t index) const { return m_pVars[index]; }
  void MarkAllNew();

  ZYRString m_sName;
  uint32_t m_iClientID = 0;
  int32_t m_iUserValue[kUserValues] = {};
  // Written by the network thread, read by the caller's, or the other way round.
  std::atomic<bool> m_bKick{false};
  std::atomic<float> m_fPing{0};
  std::atomic<bool> m_bDisconnected{false};
  std::atomic<bool> m_bDelete{false};
  // The host's network thread only.
  float m_fPingStart = 0;
  bool m_bPingAnswered = true;

 private:
  cNetworkVariable* Create(const char* name, int32_t type, int32_t mode);
  // A change counts when the value differs or the mode is 1; the read flag is cleared.
  static void Store(cNetworkVariable* var, float value);
  static void Store(cNetworkVariable* var, int32_t value);

  cIdRegistry<cNetworkVariable> m_table{64};
  cNetworkVariable** m_pVars = nullptr;
  uint32_t m_iVarCount = 0;
  uint32_t m_iVarCapacity = 0;
  winapi::CRITICAL_SECTION m_lock{};
};

}  // namespace zyr
