/*
 * Runs HTTP requests, downloads and uploads, either on the caller's thread through SendRequest or
 * on the object's own thread. The asynchronous calls store their parameters by way of
 * BeginTransfer and then call Start; Run picks the worker and leaves its result in m_pResponse,
 * which GetResponseReady tests. Caller and thread share the parameter strings without a lock, so
 * calls that would change them are refused through IsBusy while the thread runs.
 */
#include "network/chttpconnection.h"

#include <cstdlib>

#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr const char* kBusyWarning =
    "Cannot send HTTP whilst an async request or download is still in progress, wait for GetHTTPResponseReady() or "
    "GetHTTPFileComplete() to return 1";

}  // namespace

cHTTPConnection::~cHTTPConnection() {
  // The thread must end before anything it uses is freed, so the stop and the join come first.
  Stop();
  if (IsRunning()) Join();
  m_hConnection = nullptr;
  delete[] m_szHost;
  FreeResponse();
  for (cHTTPHeader* header = m_cHeaders.GetFirst(); header; header = m_cHeaders.GetNext()) delete header;
  m_cHeaders.ClearAll();
}

bool cHTTPConnection::IsBusy(const char* warning) const {
  if (!IsRunning()) return false;
  Warning(warning);
  return true;
}

void cHTTPConnection::FreeResponse() { std::free(m_pResponse.exchange(nullptr)); }

// Clears what the last transfer left behind. It also resets the upload name and download mode, so
// GetFile and SendFile must set theirs after this call and before Start.
void cHTTPConnection::BeginTransfer(const char* serverFile, const char* postData) {
  FreeResponse();
  m_fProgress = 0;
  m_iStatusCode = 0;
  m_szContentType[0] = 0;  // a transfer that gets no response has no type
  m_sServerFile.SetStr(serverFile);
  m_sPostData.SetStr(postData);
  m_sUploadFile.SetStr("");
  m_bDownloadMode = false;
}

// Gives 0 while the thread runs, 1 when a response is held and -1 when there is none, which covers
// both a failed transfer and one that was never begun.
int cHTTPConnection::GetResponseReady() const {
  if (IsRunning()) return 0;
  return m_pResponse.load() ? 1 : -1;
}

char* cHTTPConnection::SendRequest(const char* serverFile, const char* postData) {
  if (!serverFile || IsBusy(kBusyWarning)) return nullptr;
  m_sServerFile.SetStr(serverFile);
  m_sPostData.SetStr(postData);
  m_sUploadFile.SetStr("");
  m_bDownloadMode = false;
  // Runs on the calling thread and returns the result directly, without storing it in m_pResponse
  // here.
  return RequestWorker();
}

bool cHTTPConnection::SendRequestASync(const char* serverFile, const char* postData) {
  if (!m_bConnected) {
    Warning("Cannot send HTTP request as SetHTTPHost has not been called or failed to complete successfully");
    return false;
  }
  if (IsBusy(kBusyWarning)) return false;
  BeginTransfer(serverFile, postData);
  Start();
  return true;
}

bool cHTTPConnection::GetFile(const char* serverFile, const char* localFile, const char* postData) {
  if (!m_bConnected) {
    Warning("Cannot send HTTP request as Connect() has not been called or failed to complete successfully");
    return false;
  }
  if (IsBusy(kBusyWarning)) return false;
  BeginTransfer(serverFile, postData);
  m_sLocalFile.SetStr(localFile);
  m_bDownloadMode = true;
  Start();
  return true;
}

bool cHTTPConnection::SendFile(const char* serverFile, const char* postData, const char* localFile) {
  if (!m_bConnected) {
    Error("Cannot send HTTP file as Connect() has not been called or failed to complete successfully");
    return false;
  }
  if (IsBusy("Cannot send HTTP file whilst an async request or download is still in progress, wait for "
             "GetHTTPResponseReady() or GetHTTPFileComplete() to return 1"))
    return false;
  // An empty name has to be refused, because Run takes an empty m_sUploadFile to mean an ordinary
  // request.
  if (!localFile || !*localFile) {
    Error("Cannot send HTTP file, filename is empty");
    return false;
  }
  BeginTransfer(serverFile, postData);
  m_sLocalFile.SetStr("");
  m_sUploadFile.SetStr(localFile);
  Start();
  return true;
}

uint32_t cHTTPConnection::Run() {
  char* response = m_sUploadFile.GetLength() ? UploadWorker() : RequestWorker();
  // The exchange stores the new pointer and hands back the old one in a single step, so no
  // response is lost or freed twice.
  std::free(m_pResponse.exchange(response));
  return 0;
}

// A name already present has its value replaced, so the list keeps one entry per name. A null name
// adds nothing.
void cHTTPConnection::AddHeader(const char* name, const char* value) {
  if (IsBusy("Cannot change HTTP headers whilst an async request or download is still in progress, wait for "
             "GetHTTPResponseReady() or GetHTTPFileComplete() to return 1"))
    return;
  if (cHTTPHeader* header = m_cHeaders.GetItem(name)) {
    header->value.SetStr(value);
  } else if (name) {
    auto* added = new cHTTPHeader();
    added->name.SetStr(name);
    added->value.SetStr(value);
    m_cHeaders.AddItem(added, name);
  }
}

void cHTTPConnection::RemoveHeader(const char* name) {
  if (IsBusy("Cannot change HTTP headers whilst an async request or download is still in progress, wait for "
             "GetHTTPResponseReady() or GetHTTPFileComplete() to return 1"))
    return;
  delete m_cHeaders.RemoveItem(name);
}

// Each deletion waits for that connection's thread. The registry is emptied only after the loop,
// as until then it still holds the pointers being walked.
void DeleteAllHTTPConnections() {
  for (cHTTPConnection* connection = httpConnectionRegistry.GetFirst(); connection;
       connection = httpConnectionRegistry.GetNext())
    delete connection;
  httpConnectionRegistry.ClearAll();
}

}  // namespace zyr
