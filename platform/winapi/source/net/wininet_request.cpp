/*
 * Carries out the HTTP request calls: open, add headers, send, query the response and read the
 * body. Headers can be added until the transfer starts; sending runs it until the response headers
 * are complete or it ends. Reading drains the buffered body and runs the transfer further when the
 * buffer is empty, so the transfer advances inside the caller's own calls. Each call on a request
 * holds a reference to its record, so closing the handle meanwhile does not free it.
 */
#include <strings.h>

#include <algorithm>
#include <cstring>

#include <winapi/winapi_kernel.h>
#include <winapi/winapi_wininet.h>

#include "kernel/last_error.h"
#include "net/wininet_records.h"

namespace winapi {
namespace {

// Holds a reference to a request handle for the length of one call.
class RequestCall {
 public:
  // On a bad handle Acquire has already set the error, so callers just test the object and return
  // FALSE.
  explicit RequestCall(HINTERNET handle)
      : record_(static_cast<InternetRequest*>(Acquire(handle, InternetKind::Request))) {}
  ~RequestCall() {
    if (record_) Release(record_);
  }
  // A copy would release the same reference twice.
  RequestCall(const RequestCall&) = delete;
  RequestCall& operator=(const RequestCall&) = delete;
  InternetRequest* operator->() const { return record_; }
  InternetRequest& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  InternetRequest* record_;
};

// Header names are compared without regard to case and the first match wins. The pointer leads
// into the list and is valid until the list changes.
const std::string* FindHeader(const HeaderList& headers, const char* name) {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name) == 0) return &value;
  return nullptr;
}

}  // namespace

HINTERNET HttpOpenRequestA(HINTERNET connectionHandle, LPCSTR verb, LPCSTR object, LPCSTR, LPCSTR referrer,
                           LPCSTR*, DWORD flags, DWORD_PTR) {
  InternetRecord* connection = Acquire(connectionHandle, InternetKind::Connection);
  if (!connection) return nullptr;
  auto* request = new InternetRequest(static_cast<InternetConnection*>(connection));
  request->verb = verb && *verb ? verb : "GET";
  request->url = object ? object : "";
  request->referrer = referrer ? referrer : "";
  request->flags = flags;
  // The request holds the connection as its parent, so the reference from Acquire is no longer
  // needed.
  Release(connection);
  return request;
}

BOOL HttpAddRequestHeadersA(HINTERNET handle, LPCSTR headers, DWORD length, DWORD modifiers) {
  RequestCall request(handle);
  if (!request) return FALSE;
  if (!headers || request->started) return FailWith(ERROR_INVALID_PARAMETER);
  const char* text = headers;
  // A length of -1 means the text ends at its null character.
  const char* end = text + (length == DWORD(-1) ? std::strlen(text) : length);
  while (text < end) {
    const char* lineEnd = std::find(text, end, '\n');
    const char* colon = std::find(text, lineEnd, ':');
    // Lines without a colon or with an empty name are skipped without an error. From "Accept:
    // text/html\r\n" the name is "Accept" and the value "text/html", with the spaces and the
    // carriage return trimmed.
    if (colon != lineEnd && colon != text) {
      std::string name(text, colon);
      const char* value = colon + 1;
      while (value < lineEnd && *value == ' ') ++value;
      const char* valueEnd = lineEnd;
      while (valueEnd > value && (valueEnd[-1] == '\r' || valueEnd[-1] == ' ')) --valueEnd;
      auto it = std::find_if(request->requestHeaders.begin(), request->requestHeaders.end(),
                             [&](const auto& header) { return strcasecmp(header.first.c_str(), name.c_str()) == 0; });
      // A name already present is overwritten only with the replace flag; otherwise the earlier
      // value stays and the new one is ignored.
      if (it != request->requestHeaders.end() && (modifiers & HTTP_ADDREQ_FLAG_REPLACE))
        it->second.assign(value, valueEnd);
      else if (it == request->requestHeaders.end())
        request->requestHeaders.emplace_back(std::move(name), std::string(value, valueEnd));
    }
    text = lineEnd + 1;
  }
  return TRUE;
}

BOOL HttpSendRequestA(HINTERNET handle, LPCSTR headers, DWORD headersLength, void* optional, DWORD optionalLength) {
  RequestCall request(handle);
  if (!request) return FALSE;
  if (request->started) return FailWith(ERROR_INVALID_PARAMETER);
  // Must precede StartTransfer, since headers are refused once the request has started. Without
  // the replace flag, headers set earlier win over these.
  if (headers && !HttpAddRequestHeadersA(handle, headers, headersLength, HTTP_ADDREQ_FLAG_ADD)) return FALSE;
  if (!StartTransfer(*request, optional, optional ? optionalLength : 0, false)) return FALSE;
  // Headers that came in count even when the transfer failed later on: the body's read reports it.
  return RunTransfer(*request, [&] { return request->headersComplete || request->done; }) ||
         request->headersComplete;
}

BOOL HttpQueryInfoA(HINTERNET handle, DWORD infoLevel, void* buffer, DWORD* length, DWORD*) {
  RequestCall request(handle);
  if (!request) return FALSE;
  // Refused until the headers are complete or the transfer has ended, because the values could
  // still belong to a redirect.
  if (!length || (!request->headersComplete && !request->done)) return FailWith(ERROR_INVALID_PARAMETER);
  const DWORD query = infoLevel & ~HTTP_QUERY_FLAG_NUMBER;
  std::string text;
  if (query == HTTP_QUERY_STATUS_CODE && request->statusCode) {
    text = std::to_string(request->statusCode);
  } else if (query == HTTP_QUERY_CONTENT_LENGTH || query == HTTP_QUERY_CONTENT_TYPE) {
    const std::string* value =
        FindHeader(request->responseHeaders, query == HTTP_QUERY_CONTENT_TYPE ? "Content-Type" : "Content-Length");
    if (!value) return FailWith(ERROR_HTTP_HEADER_NOT_FOUND);
    text = *value;
  } else {
    return FailWith(ERROR_HTTP_HEADER_NOT_FOUND);
  }
  if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
    if (!buffer || *length < sizeof(DWORD)) {
      *length = sizeof(DWORD);
      return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    // Values too large for a DWORD are capped: 5000000000 becomes 4294967295. Text that does not
    // start with a number gives 0.
    const DWORD number = DWORD(std::min<unsigned long long>(std::strtoull(text.c_str(), nullptr, 10), 0xFFFFFFFFull));
    std::memcpy(buffer, &number, sizeof number);
    *length = sizeof number;
    return TRUE;
  }
  // On a short buffer the length reported includes the terminating null, on success it does not.
  // For "text/html" that is 10 when asking for room and 9 once copied.
  if (!buffer || *length < text.size() + 1) {
    *length = DWORD(text.size() + 1);
    return FailWith(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = DWORD(text.size());
  return TRUE;
}

BOOL InternetReadFile(HINTERNET handle, void* buffer, DWORD length, DWORD* read) {
  // Cleared before the handle is checked, so a failed call reports no bytes.
  if (read) *read = 0;
  RequestCall request(handle);
  if (!request) return FALSE;
  if (!read || (!buffer && length) || !request->started) return FailWith(ERROR_INVALID_PARAMETER);
  InternetRequest& r = *request;
  // The transfer runs only when nothing is buffered, and stops as soon as some bytes arrive. A
  // read may thus return fewer bytes than asked for; at the end of the body it succeeds with 0.
  if (r.body.size() == r.bodyRead && !RunTransfer(r, [&] { return r.body.size() > r.bodyRead || r.done; }))
    return FALSE;
  const size_t bytes = std::min<size_t>(length, r.body.size() - r.bodyRead);
  std::memcpy(buffer, r.body.data() + r.bodyRead, bytes);
  // Reading moves an offset instead of shifting the buffer. With 10,000 bytes buffered, reads of
  // 4,096 return 4,096, 4,096 and 1,808, and the last one empties it.
  r.bodyRead += bytes;
  if (r.bodyRead == r.body.size()) {
    r.body.clear();
    r.bodyRead = 0;
    if (r.receivePaused) {
      // Receiving resumes once the buffer is fully drained. The flag is cleared first because
      // UpdatePause passes the current flags on to libcurl.
      r.receivePaused = false;
      UpdatePause(r);
    }
  }
  *read = DWORD(bytes);
  return TRUE;
}

}  // namespace winapi
