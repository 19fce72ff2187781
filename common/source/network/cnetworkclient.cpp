/*
 * Keeps one client's variables in two places: an array in creation order, whose position is the
 * variable's index, and a name table that points at the same objects. The Set and Get calls look a
 * variable up by name, the Change calls by index, and a write to an existing variable from either
 * side ends in Store. VariableLock holds the client's critical section for the whole of such a
 * call, while Create and Store take no lock and rely on their caller's.
 */
#include "network/cnetworkclient.h"

#include <cmath>
#include <cstring>

#include "zyr.h"

namespace zyr {
namespace {

// Float values count as changed when they differ or either is NaN.
bool Differs(float a, float b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Releases the lock on every way out of a scope, including the early returns after an error.
class VariableLock {
 public:
  explicit VariableLock(cNetworkClient& client) : m_client(client) { m_client.Lock(); }
  ~VariableLock() { m_client.Unlock(); }

 private:
  cNetworkClient& m_client;
};

}  // namespace

cNetworkClient::cNetworkClient(uint32_t id, const char* name) : m_iClientID(id) {
  m_sName.SetStr(name);
  winapi::InitializeCriticalSectionAndSpinCount(&m_lock, 4000);
}

cNetworkClient::~cNetworkClient() {
  for (uint32_t i = 0; i < m_iVarCount; ++i) delete m_pVars[i];
  delete[] m_pVars;
  m_table.ClearAll();
  winapi::DeleteCriticalSection(&m_lock);
}

// The caller holds the lock and has found no variable of this name, since duplicates are not
// checked here. The caller then writes the value directly, not through Store, so a first set
// leaves m_bChanged false and only m_bNew true.
cNetworkVariable* cNetworkClient::Create(const char* name, int32_t type, int32_t mode) {
  // Grows by ten slots: with 10 of 10 used, 20 are allocated and ten pointers copied. The
  // variables themselves do not move, so the table's pointers stay valid.
  if (m_iVarCount == m_iVarCapacity) {
    auto** grown = new cNetworkVariable*[m_iVarCapacity + 10];
    if (m_iVarCount) std::memcpy(grown, m_pVars, m_iVarCount * sizeof(*grown));
    delete[] m_pVars;
    m_pVars = grown;
    m_iVarCapacity += 10;
  }
  auto* var = new cNetworkVariable();
  var->m_sName.SetStr(name);
  var->m_iType = type;
  var->m_iMode = mode;
  m_pVars[m_iVarCount++] = var;
  m_table.AddItem(var, name);
  return var;
}

void cNetworkClient::Store(cNetworkVariable* var, float value) {
  // The flag is only raised here, never lowered: 2.5 stored over 2.5 leaves it as it was in mode 0
  // and raises it in mode 1.
  if (var->m_iMode == 1 || Differs(var->m_value.f, value)) var->m_bChanged = true;
  var->m_bRead = false;
  var->m_value.f = value;
}

void cNetworkClient::Store(cNetworkVariable* var, int32_t value) {
  if (var->m_iMode == 1 || var->m_value.i != value) var->m_bChanged = true;
  var->m_bRead = false;
  var->m_value.i = value;
}

void cNetworkClient::SetFloat(const char* name, float value, int32_t mode) {
  VariableLock lock(*this);
  // The mode counts only when the variable is created; later sets keep the first one.
  cNetworkVariable* var = m_table.GetItem(name);
  if (!var) {
    Create(name, 1, mode)->m_value.f = value;
  } else if (var->m_iType != 1) {
    Error("Tried to set a float value on a network variable that is not a float");
  } else {
    Store(var, value);
  }
}

void cNetworkClient::SetInt(const char* name, int32_t value, int32_t mode) {
  VariableLock lock(*this);
  cNetworkVariable* var = m_table.GetItem(name);
  if (!var) {
    Create(name, 0, mode)->m_value.i = value;
  } else if (var->m_iType != 0) {
    Error("Tried to set an int value on a network variable that is not an int");
  } else {
    Store(var, value);
  }
}

void cNetworkClient::ChangeFloat(uint32_t index, float value) {
  VariableLock lock(*this);
  if (index >= m_iVarCount) return Error("Got a float variable update for a non-existant variable");
  // Both types share one union, so a write of the wrong type would reinterpret the bytes.
  if (m_pVars[index]->m_iType != 1) return Error("Tried to change a float value on a network variable that is not a float");
  Store(m_pVars[index], value);
}

void cNetworkClient::ChangeInt(uint32_t index, int32_t value) {
  VariableLock lock(*this);
  if (index >= m_iVarCount) return Error("Got an int variable update for a non-existant variable");
  if (m_pVars[index]->m_iType != 0) return Error("Tried to change an int value on a network variable that is not an int");
  Store(m_pVars[index], value);
}

float cNetworkClient::GetFloat(const char* name) {
  VariableLock lock(*this);
  cNetworkVariable* var = m_table.GetItem(name);
  if (!var) return 0;
  if (var->m_iType != 1) {
    Error("Tried to get a float value on a network variable that is not a float");
    return 0;
  }
  // A mode 1 variable set to 7 gives 7 once, then 0 until the next Store clears the flag. A 0 can
  // therefore also mean absent, of the wrong type or already read.
  if (var->m_bRead) return 0;
  if (var->m_iMode == 1) var->m_bRead = true;
  return var->m_value.f;
}

int32_t cNetworkClient::GetInt(const char* name) {
  VariableLock lock(*this);
  cNetworkVariable* var = m_table.GetItem(name);
  if (!var) return 0;
  if (var->m_iType != 0) {
    Error("Tried to get an int value on a network variable that is not an int");
    return 0;
  }
  if (var->m_bRead) return 0;
  if (var->m_iMode == 1) var->m_bRead = true;
  return var->m_value.i;
}

int32_t cNetworkClient::GetVariableType(uint32_t index) {
  VariableLock lock(*this);
  // An index out of range gives 0, the same answer as for an integer.
  return index < m_iVarCount ? m_pVars[index]->m_iType : 0;
}

int32_t cNetworkClient::GetVariableType(const char* name) {
  VariableLock lock(*this);
  const cNetworkVariable* var = m_table.GetItem(name);
  return var ? var->m_iType : 0;
}

bool cNetworkClient::VariableExists(const char* name) {
  VariableLock lock(*this);
  return m_table.GetItem(name) != nullptr;
}

void cNetworkClient::MarkAllNew() {
  VariableLock lock(*this);
  for (uint32_t i = 0; i < m_iVarCount; ++i) m_pVars[i]->m_bNew = true;
}

}  // namespace zyr
