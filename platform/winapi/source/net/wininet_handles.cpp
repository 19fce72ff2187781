/*
 * Creates and closes session and connection handles and keeps the reference counts that decide
 * when a record is freed. A handle is a pointer to its record, looked up in a set of live records
 * before it is used. A call brackets its work with Acquire and Release, and a child holds a
 * reference to its parent, so closing a parent first leaves its memory valid until the children
 * are gone. One mutex guards the set and the counts.
 */
#include <mutex>
#include <unordered_set>

#include <winapi/winapi_kernel.h>
#include <winapi/winapi_wininet.h>

#include "kernel/last_error.h"
#include "net/wininet_records.h"

namespace winapi {
namespace {

// The records alive: a handle closed twice, or used after its close, is refused instead of
// reaching freed memory.
std::mutex liveMutex;
std::unordered_set<const InternetRecord*> liveRecords;

}  // namespace

InternetRecord::InternetRecord(InternetKind kind, InternetRecord* parent) : kind(kind), parent(parent) {
  std::lock_guard lock(liveMutex);
  // The creator must hold the parent through Acquire until this is done, or it could be freed
  // before the child counts itself.
  if (parent) ++parent->references;
  liveRecords.insert(this);
}

InternetRecord::~InternetRecord() {
  // Takes liveMutex again, so a record must be deleted with the mutex free. Freeing the last child
  // can free its parents in turn.
  if (parent) Release(parent);
}

bool InternetRecord::Closed() const {
  // Needs no lock: the flags are atomic, and the references held by children keep the chain alive.
  for (const InternetRecord* record = this; record; record = record->parent)
    if (record->closed) return true;
  return false;
}

InternetRecord* Acquire(HINTERNET handle, InternetKind kind) {
  std::unique_lock lock(liveMutex);
  // The set is searched by address before the handle is dereferenced, so null and stale handles
  // are refused without reading them. A closed record that a call still uses is refused too.
  if (!liveRecords.count(handle) || handle->closed) {
    FailWith(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (handle->kind != kind) {
    FailWith(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  ++handle->references;
  return handle;
}

void Release(InternetRecord* record) {
  {
    std::lock_guard lock(liveMutex);
    if (--record->references != 0) return;
    // Erased under the same lock as the last decrement, so Acquire cannot find a record that is
    // about to be deleted.
    liveRecords.erase(record);
  }
  delete record;
}

HINTERNET InternetOpenA(LPCSTR agent, DWORD, LPCSTR, LPCSTR, DWORD) {
  // A static local runs libcurl's global setup once, even with several threads, and a failure is
  // remembered for later calls.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) {
    FailWith(ERROR_INTERNET_INTERNAL_ERROR);
    return nullptr;
  }
  auto* session = new InternetSession();
  session->agent = agent ? agent : "";
  return session;
}

HINTERNET InternetConnectA(HINTERNET sessionHandle, LPCSTR server, INTERNET_PORT port, LPCSTR, LPCSTR, DWORD service,
                           DWORD, DWORD_PTR) {
  if (!server || !*server || service != INTERNET_SERVICE_HTTP) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  InternetRecord* session = Acquire(sessionHandle, InternetKind::Session);
  if (!session) return nullptr;
  auto* connection = new InternetConnection(static_cast<InternetSession*>(session));
  connection->host = server;
  connection->port = port ? port : INTERNET_DEFAULT_HTTP_PORT;
  // The connection now has its own reference to the session, so the one from Acquire can go.
  Release(session);
  return connection;
}

BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD length) {
  if (option != INTERNET_OPTION_CONNECT_TIMEOUT || !buffer || length < sizeof(DWORD))
    return FailWith(ERROR_INVALID_PARAMETER);
  InternetRecord* record = Acquire(handle, InternetKind::Connection);
  if (!record) return FALSE;
  static_cast<InternetConnection*>(record)->connectTimeout = *static_cast<const DWORD*>(buffer);
  Release(record);
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  {
    std::lock_guard lock(liveMutex);
    // The exchange lets one close succeed. The Release below then drops the handle's initial
    // reference, and calls in progress keep the record until they end.
    if (!liveRecords.count(handle) || handle->closed.exchange(true)) return FailWith(ERROR_INVALID_HANDLE);
  }
  Release(handle);
  return TRUE;
}

}  // namespace winapi
