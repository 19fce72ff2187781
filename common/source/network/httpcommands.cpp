// The HTTP commands: connections by ID in the HTTP registry.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "network/chttpconnection.h"
#include "zyr.h"

namespace zyr {
namespace {

// Reports an unknown ID through the message, which must contain one %d for the ID, and returns
// null. The commands then do nothing or give back 0, null or an empty string, so a caller cannot
// tell a bad ID from an ordinary failure by the result alone.
cHTTPConnection* FindConnection(uint32_t id, const char* message) {
  cHTTPConnection* connection = httpConnectionRegistry.GetItem(id);
  if (!connection) ReportMessage("E", __FILE__, __LINE__, message, int(id));
  return connection;
}

}  // namespace

uint32_t CreateHTTPConnection() {
  const uint32_t id = httpConnectionRegistry.GetFreeID(cIdRegistry<cHTTPConnection>::kMaxID);
  // 0 stands for no free ID and goes back to the caller as the failure value; no connection is
  // created then.
  if (!id) {
    Error("Failed to create HTTP connection - No free IDs found");
    return 0;
  }
  httpConnectionRegistry.AddItem(new cHTTPConnection(), id);
  return id;
}

// Takes the connection out of the registry before deleting it, so the ID no longer finds it.
// FindConnection is not used, so an unknown ID is not reported here.
void DeleteHTTPConnection(uint32_t id) { delete httpConnectionRegistry.RemoveItem(id); }

int SetHTTPHost(uint32_t id, const char* host, int secure, const char* user, const char* password) {
  cHTTPConnection* connection = FindConnection(id, "Failed to set HTTP host, HTTP ID %d does not exist");
  // A null host fails without a report, while an empty one is reported below. Connect sees
  // neither.
  if (!connection || !host) return 0;
  if (!*host) {
    Error("Failed to set HTTP host, host must be non-zero");
    return 0;
  }
  return connection->Connect(host, secure, user, password) ? 1 : 0;
}

int SetHTTPHost(uint32_t id, const char* host, int secure) { return SetHTTPHost(id, host, secure, nullptr, nullptr); }

void CloseHTTPConnection(uint32_t id) {
  if (cHTTPConnection* connection = FindConnection(id, "Failed to close HTTP connection, HTTP ID %d does not exist"))
    connection->Close();
}

void SetHTTPTimeout(uint32_t id, int milliseconds) {
  if (cHTTPConnection* connection =
          FindConnection(id, "Failed to set HTTP connection timeout, HTTP ID %d does not exist"))
    connection->SetTimeout(milliseconds);
}

void SetHTTPVerifyCertificate(uint32_t id, int mode) {
  if (cHTTPConnection* connection =
          FindConnection(id, "Failed to set HTTP connection verification mode, HTTP ID %d does not exist"))
    connection->SetVerifyMode(mode);
}

void AddHTTPHeader(uint32_t id, const char* name, const char* value) {
  if (cHTTPConnection* connection = FindConnection(id, "Failed to set HTTP header, HTTP ID %d does not exist"))
    connection->AddHeader(name, value);
}

void RemoveHTTPHeader(uint32_t id, const char* name) {
  if (cHTTPConnection* connection = FindConnection(id, "Failed to set HTTP header, HTTP ID %d does not exist"))
    connection->RemoveHeader(name);
}

char* SendHTTPRequest(uint32_t id, const char* serverFile, const char* postData) {
  cHTTPConnection* connection = FindConnection(id, "Failed to send HTTP request, HTTP ID %d does not exist");
  char* response = connection ? connection->SendRequest(serverFile, postData) : nullptr;
  // The caller gets a string in both cases: a null response becomes a new empty one, so failure
  // and an empty reply look alike.
  return response ? response : NewString("");
}

char* SendHTTPRequest(uint32_t id, const char* serverFile) { return SendHTTPRequest(id, serverFile, nullptr); }

int SendHTTPRequestASync(uint32_t id, const char* serverFile, const char* postData) {
  cHTTPConnection* connection = FindConnection(id, "Failed to send HTTP async request, HTTP ID %d does not exist");
  // The && binds before ?:, so an unknown ID gives 0 without touching the connection. 1 tells that
  // the request was accepted, not that a response is there; GetHTTPResponseReady is asked for
  // that.
  return connection && connection->SendRequestASync(serverFile, postData) ? 1 : 0;
}

int SendHTTPRequestASync(uint32_t id, const char* serverFile) { return SendHTTPRequestASync(id, serverFile, nullptr); }

int GetHTTPResponseReady(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP response ready, HTTP ID %d does not exist");
  // Passes on the connection's own number rather than reducing it to 0 or 1; 0 also stands for an
  // unknown ID.
  return connection ? connection->GetResponseReady() : 0;
}

char* GetHTTPResponse(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP response, HTTP ID %d does not exist");
  // While a transfer runs the held response is gone: reading it then would race its freeing.
  if (!connection || connection->IsRunning()) return NewString("");
  return NewString(connection->GetResponse());
}

// Hands out the connection's own buffer instead of a new string, so the caller must not free it
// and must not keep it: a later transfer or deleting the connection ends it. Null for an unknown
// ID.
const char* GetHTTPResponseBuffer(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP response, HTTP ID %d does not exist");
  return connection ? connection->GetResponse() : nullptr;
}

int GetHTTPStatusCode(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP status code, HTTP ID %d does not exist");
  return connection ? connection->GetStatusCode() : 0;
}

int GetHTTPFile(uint32_t id, const char* serverFile, const char* localFile, const char* postData) {
  cHTTPConnection* connection = FindConnection(id, "Failed to send HTTP async request, HTTP ID %d does not exist");
  // 1 passes on GetFile's success; whether the file is complete is a separate question for
  // GetHTTPFileComplete.
  return connection && connection->GetFile(serverFile, localFile, postData) ? 1 : 0;
}

int GetHTTPFile(uint32_t id, const char* serverFile, const char* localFile) {
  return GetHTTPFile(id, serverFile, localFile, nullptr);
}

int GetHTTPFileComplete(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP response ready, HTTP ID %d does not exist");
  return connection && connection->GetFileComplete() ? 1 : 0;
}

float GetHTTPFileProgress(uint32_t id) {
  cHTTPConnection* connection = FindConnection(id, "Failed to get HTTP file progress, HTTP ID %d does not exist");
  return connection ? connection->GetProgress() : 0;
}

// The post data comes before the local file here, the reverse of GetHTTPFile. Both are const
// char*, so swapped arguments compile without complaint.
int SendHTTPFile(uint32_t id, const char* serverFile, const char* postData, const char* localFile) {
  cHTTPConnection* connection = FindConnection(id, "Failed to send HTTP file, HTTP ID %d does not exist");
  return connection && connection->SendFile(serverFile, postData, localFile) ? 1 : 0;
}

}  // namespace zyr
