// Requests whose body the caller writes in pieces.
#include <winapi/winapi_kernel.h>
#include <winapi/winapi_wininet.h>

#include "kernel/last_error.h"
#include "net/wininet_records.h"

namespace winapi {
namespace {

constexpr size_t kUploadBufferBytes = 64 * 1024;

InternetRequest* AcquireStreaming(HINTERNET handle) {
  auto* request = static_cast<InternetRequest*>(Acquire(handle, InternetKind::Request));
  if (request && (!request->started || !request->streamed)) {
    Release(request);
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return request;
}

// Lets the read callback take the bytes that wait.
void ResumeSending(InternetRequest& request) {
  request.uploadWanted = false;
  if (!request.sendPaused) return;
  request.sendPaused = false;
  UpdatePause(request);
}

}  // namespace

BOOL HttpSendRequestExA(HINTERNET handle, INTERNET_BUFFERSA*, INTERNET_BUFFERSA*, DWORD, DWORD_PTR) {
  auto* request = static_cast<InternetRequest*>(Acquire(handle, InternetKind::Request));
  if (!request) return FALSE;
  BOOL ok = FALSE;
  if (request->started) {
    FailWith(ERROR_INVALID_PARAMETER);
  } else if (StartTransfer(*request, nullptr, 0, true)) {
    request->streamed = true;
    // Connected (and through TLS) once libcurl asks for the first body bytes.
    ok = RunTransfer(*request, [&] { return request->uploadWanted || request->headersComplete || request->done; });
  }
  Release(request);
  return ok;
}

BOOL InternetWriteFile(HINTERNET handle, const void* buffer, DWORD length, DWORD* written) {
  if (written) *written = 0;
  InternetRequest* request = AcquireStreaming(handle);
  if (!request) return FALSE;
  InternetRequest& r = *request;
  BOOL ok = FALSE;
  if (!written || (!buffer && length)) {
    FailWith(ERROR_INVALID_PARAMETER);
  } else {
    // Written bytes are taken as into a send buffer: the call returns once less than one buffer
    // waits, and the rest goes out with the next write or HttpEndRequestA.
    r.upload.erase(0, r.uploadSent);
    r.uploadSent = 0;
    r.upload.append(static_cast<const char*>(buffer), length);
    ResumeSending(r);
    ok = RunTransfer(r, [&] { return r.upload.size() - r.uploadSent < kUploadBufferBytes || r.done; });
    // A transfer that ended with bytes unsent lost its connection.
    if (ok && r.done && !r.upload.empty()) ok = FailWith(ERROR_INTERNET_CONNECTION_RESET);
    if (ok) *written = length;
  }
  Release(request);
  return ok;
}

BOOL HttpEndRequestA(HINTERNET handle, INTERNET_BUFFERSA*, DWORD, DWORD_PTR) {
  InternetRequest* request = AcquireStreaming(handle);
  if (!request) return FALSE;
  InternetRequest& r = *request;
  r.uploadEnded = true;
  ResumeSending(r);
  BOOL ok = RunTransfer(r, [&] { return r.headersComplete || r.done; }) || r.headersComplete;
  if (ok && !r.upload.empty()) ok = FailWith(ERROR_INTERNET_CONNECTION_RESET);
  Release(request);
  return ok;
}

}  // namespace winapi
