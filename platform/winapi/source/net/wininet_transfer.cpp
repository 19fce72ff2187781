// One request as one libcurl easy handle in a multi handle of its own, driven by the calling
// thread: receiving pauses while 64 KB of body wait to be read, sending pauses while no written
// bytes wait to be sent.
#include <strings.h>

#include <cstring>
#include <mutex>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"
#include "net/wininet_records.h"

namespace winapi {
namespace {

// Checked before a block is appended, not after: with 65535 bytes unread, OnBody still takes the
// next block whole, so the buffer can pass this size by nearly one libcurl block.
constexpr size_t kBodyBufferBytes = 64 * 1024;
constexpr long kMaxRedirects = 10;
// WinInet's default receive time-out: a server that sends nothing for this long, before its
// answer or within the body, fails the request with ERROR_INTERNET_TIMEOUT.
constexpr long kReceiveTimeoutSeconds = 30;
// How long one turn waits for the sockets: the bound on noticing a closed parent handle.
constexpr int kPollMilliseconds = 50;

// Guards caFile, which test::SetHttpCaFile may replace while another thread starts a request.
std::mutex caFileMutex;
std::string caFile;

// Line ends are cut only at the back, blanks on both sides. A bare CR LF therefore becomes empty,
// which is how OnHeader finds the end of a header block.
std::string Trimmed(const char* begin, const char* end) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n')) --end;
  return std::string(begin, end);
}

// Tells whether libcurl will go on to another address after this answer. A 302 without Location,
// or a 304, is a final answer that the caller gets to see.
bool IsFollowedRedirect(const InternetRequest& request) {
  const int code = request.statusCode;
  if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
  for (const auto& [name, value] : request.responseHeaders)
    if (strcasecmp(name.c_str(), "Location") == 0) return true;
  return false;
}

// Called by libcurl for one header line at a time, through every answer of a redirect chain. Each
// status line drops what the answer before it left, so the request ends up with the last answer's
// code and headers only.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& request = *static_cast<InternetRequest*>(user);
  const size_t bytes = size * count;
  const char* end = data + bytes;
  if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    // The line is not zero-terminated: the code is read within it.
    const char* digit = static_cast<const char*>(std::memchr(data, ' ', bytes));
    // "HTTP/1.1 404 Not Found" runs through 4, 40 and 404 and stops at the blank. The bound on
    // code keeps a long run of digits from overflowing; a line without a blank gives 0.
    int code = 0;
    for (digit = digit ? digit + 1 : end; digit < end && *digit >= '0' && *digit <= '9' && code < 1000; ++digit)
      code = code * 10 + (*digit - '0');
    request.statusCode = code;
    request.responseHeaders.clear();
    request.headersComplete = false;
  } else if (Trimmed(data, end).empty()) {
    // The blank line after a 100 or a followed 302 must not count as complete, or callers waiting
    // on headersComplete would take that answer for the final one.
    const bool interim = request.statusCode >= 100 && request.statusCode < 200;
    if (!interim && !IsFollowedRedirect(request)) request.headersComplete = true;
  } else if (const char* colon = static_cast<const char*>(std::memchr(data, ':', bytes))) {
    request.responseHeaders.emplace_back(Trimmed(data, colon), Trimmed(colon + 1, end));
  }
  return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& request = *static_cast<InternetRequest*>(user);
  // A paused block counts as not taken: libcurl keeps it and delivers it again after the pause is
  // lifted, so nothing may be appended here first.
  if (request.body.size() - request.bodyRead >= kBodyBufferBytes) {
    request.receivePaused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Dropping the part already read before appending keeps the buffer near its limit however long
  // the whole body is. bodyRead is an offset into body, so both must change together.
  if (request.bodyRead) {
    request.body.erase(0, request.bodyRead);
    request.bodyRead = 0;
  }
  request.body.append(data, size * count);
  return size * count;
}

// Hands libcurl the next written bytes, at most size * count per call. Returning 0 would end the
// body, so an empty buffer pauses sending until uploadEnded says that no more will come.
size_t OnUploadRead(char* buffer, size_t size, size_t count, void* user) {
  auto& request = *static_cast<InternetRequest*>(user);
  const size_t waiting = request.upload.size() - request.uploadSent;
  if (waiting) {
    const size_t bytes = std::min(waiting, size * count);
    std::memcpy(buffer, request.upload.data() + request.uploadSent, bytes);
    request.uploadSent += bytes;
    // Emptied once all is sent, because InternetWriteFile and HttpEndRequestA take a non-empty
    // upload after the transfer as bytes that were lost.
    if (request.uploadSent == request.upload.size()) {
      request.upload.clear();
      request.uploadSent = 0;
    }
    return bytes;
  }
  if (request.uploadEnded) return 0;
  // Also the sign HttpSendRequestExA waits for: libcurl asks for body bytes only when it is ready
  // to send them.
  request.uploadWanted = true;
  request.sendPaused = true;
  return CURL_READFUNC_PAUSE;
}

std::string RequestUrl(const InternetRequest& request) {
  const InternetConnection& connection = *request.Connection();
  const bool literalV6 = connection.host.find(':') != std::string::npos;
  std::string url = (request.flags & INTERNET_FLAG_SECURE) ? "https://" : "http://";
  url += literalV6 ? "[" + connection.host + "]" : connection.host;
  url += ":" + std::to_string(connection.port);
  if (request.url.empty() || request.url[0] != '/') url += '/';
  return url + request.url;
}

// The declared body length, taken out of the headers: libcurl sends its own.
curl_off_t TakeContentLength(HeaderList& headers) {
  // Stays -1, libcurl's mark for an unknown size, when no such header exists. With duplicates all
  // are removed and the last value counts.
  curl_off_t length = -1;
  for (auto it = headers.begin(); it != headers.end();) {
    if (strcasecmp(it->first.c_str(), "Content-Length") == 0) {
      length = std::strtoll(it->second.c_str(), nullptr, 10);
      it = headers.erase(it);
    } else {
      ++it;
    }
  }
  return length;
}

const char* CurlText(CURLcode code) { return curl_easy_strerror(code); }

// The libcurl text of the thread's last failed request, for FormatMessageA.
thread_local DWORD rememberedError = 0;
// Kept per thread like the error code it explains, so a failure on one thread cannot change the
// text another one reads.
thread_local std::string rememberedText;

void RememberCurlText(DWORD error, const std::string& text) {
  rememberedError = error;
  rememberedText = text;
}

}  // namespace

InternetRequest::InternetRequest(InternetConnection* connection) : InternetRecord(InternetKind::Request, connection) {}

// The easy handle must leave the multi handle before either is cleaned up, and the header list
// goes last because the easy handle refers to it without a copy.
InternetRequest::~InternetRequest() {
  if (multi) {
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
  }
  if (easy) curl_easy_cleanup(easy);
  curl_slist_free_all(curlHeaders);
}

// Sets up the handles and joins them; the network is first touched by PerformTransfer. On failure
// a handle that was created stays in the request, and the destructor frees it.
bool StartTransfer(InternetRequest& request, const void* body, size_t bodyLength, bool streamedBody) {
  CURL* easy = request.easy = curl_easy_init();
  request.multi = curl_multi_init();
  if (!easy || !request.multi) {
    FailWith(ERROR_INTERNET_INTERNAL_ERROR);
    return false;
  }
  const InternetConnection& connection = *request.Connection();
  const auto& session = static_cast<const InternetSession&>(*connection.parent);
  const std::string url = RequestUrl(request);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  // Keeps libcurl from using signals for time-outs, which would act on the whole process while
  // other threads run.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connection.connectTimeout.load()));
  // Fewer than 1 byte per second over the 30 second span ends the transfer with
  // CURLE_OPERATION_TIMEDOUT, which becomes ERROR_INTERNET_TIMEOUT.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kReceiveTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this limit a Location header could choose the scheme of the next request beyond plain
  // HTTP and HTTPS.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // The chain is always verified; the flag waives only the name check.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, (request.flags & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) ? 0L : 2L);
  {
    std::lock_guard lock(caFileMutex);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  }
  // libcurl writes into this buffer during the transfer, so it must outlive the easy handle; as a
  // part of the request it does. FailTransfer reads it.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorText);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  if (!request.referrer.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, request.referrer.c_str());

  // Runs for requests of either body kind, so a caller's Content-Length never goes out beside
  // libcurl's own. The value is used only for a streamed body; otherwise bodyLength counts.
  const curl_off_t declaredLength = TakeContentLength(request.requestHeaders);
  if (streamedBody) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, OnUploadRead);
    curl_easy_setopt(easy, CURLOPT_READDATA, &request);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, declaredLength);
  } else if (body || request.verb == "POST") {
    // The size must be set before COPYPOSTFIELDS, which copies at once: without it libcurl would
    // measure the body as text and cut it at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bodyLength));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body ? static_cast<const char*>(body) : "");
  }
  if (request.verb != "GET" && request.verb != "POST")
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());

  for (const auto& [name, value] : request.requestHeaders)
    request.curlHeaders = curl_slist_append(request.curlHeaders, (name + ": " + value).c_str());
  // A name without a value removes the header libcurl may add by itself, so a larger body is not
  // held back waiting for a 100 answer.
  request.curlHeaders = curl_slist_append(request.curlHeaders, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.curlHeaders);

  curl_multi_add_handle(request.multi, easy);
  request.started = true;
  return true;
}

// One call sets both directions, so both flags are always passed; leaving one out would resume
// that direction. Lifting a pause can run OnBody before the call returns.
void UpdatePause(InternetRequest& request) {
  curl_easy_pause(request.easy, (request.receivePaused ? CURLPAUSE_RECV : 0) | (request.sendPaused ? CURLPAUSE_SEND : 0));
}

// Does one turn without waiting and returns true while the transfer still runs. A closed record is
// finished here as cancelled, without another call into libcurl; once done is set, further calls
// change nothing.
bool PerformTransfer(InternetRequest& request) {
  if (request.Closed() && !request.done) {
    request.done = true;
    request.result = CURLE_ABORTED_BY_CALLBACK;
  }
  if (request.done) return false;
  int running = 0;
  curl_multi_perform(request.multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(request.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    request.done = true;
    request.result = message->data.result;
  }
  return !request.done;
}

// Returns early when a socket becomes ready. curl_multi_poll also waits when there is no socket to
// watch, so a loop around it does not spin.
void WaitForTransfer(InternetRequest& request) { curl_multi_poll(request.multi, nullptr, 0, kPollMilliseconds, nullptr); }

DWORD test::WinInetErrorForCurlCode(int curlCode, long verifyResult) {
  switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION:
      // The chain's result is stored only after the name check passed: a name that failed leaves
      // the initial 1 (or 0). 62 is OpenSSL's own name mismatch, 10 an expired certificate.
      if (verifyResult == 0 || verifyResult == 1 || verifyResult == 62) return ERROR_INTERNET_SEC_CERT_CN_INVALID;
      if (verifyResult == 10) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
      return ERROR_INTERNET_SEC_INVALID_CERT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_INVALID_URL;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// Turns the stored result into the thread's last error and keeps its text for WinInetErrorText.
// The error buffer is preferred as more detailed, except for a cancelled request, whose result
// PerformTransfer sets without libcurl.
BOOL FailTransfer(InternetRequest& request) {
  long verifyResult = 0;
  if (request.easy) curl_easy_getinfo(request.easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
  const DWORD error = test::WinInetErrorForCurlCode(request.result, verifyResult);
  RememberCurlText(error, request.errorText[0] && request.result != CURLE_ABORTED_BY_CALLBACK
                              ? std::string(request.errorText)
                              : CurlText(request.result));
  return FailWith(error);
}

// Prefers the detailed text of this thread's last failure if it belongs to the same code, then a
// general one from the table. For other codes it returns false and leaves text alone.
bool WinInetErrorText(DWORD error, std::string& text) {
  // rememberedError starts at 0, so the test for a text keeps error 0 from matching before any
  // request has failed.
  if (error == rememberedError && !rememberedText.empty()) {
    text = rememberedText;
    return true;
  }
  static constexpr std::pair<DWORD, CURLcode> kTexts[] = {
      {ERROR_INTERNET_TIMEOUT, CURLE_OPERATION_TIMEDOUT},
      {ERROR_INTERNET_INVALID_URL, CURLE_URL_MALFORMAT},
      {ERROR_INTERNET_NAME_NOT_RESOLVED, CURLE_COULDNT_RESOLVE_HOST},
      {ERROR_INTERNET_OPERATION_CANCELLED, CURLE_ABORTED_BY_CALLBACK},
      {ERROR_INTERNET_CANNOT_CONNECT, CURLE_COULDNT_CONNECT},
      {ERROR_INTERNET_CONNECTION_RESET, CURLE_RECV_ERROR},
      {ERROR_INTERNET_SEC_CERT_DATE_INVALID, CURLE_PEER_FAILED_VERIFICATION},
      {ERROR_INTERNET_SEC_CERT_CN_INVALID, CURLE_PEER_FAILED_VERIFICATION},
      {ERROR_INTERNET_SEC_INVALID_CERT, CURLE_PEER_FAILED_VERIFICATION},
      {ERROR_HTTP_REDIRECT_FAILED, CURLE_TOO_MANY_REDIRECTS},
      {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, CURLE_SSL_CONNECT_ERROR},
  };
  for (const auto& [code, curlCode] : kTexts) {
    if (code != error) continue;
    text = CurlText(curlCode);
    return true;
  }
  return false;
}

// Affects only requests started afterwards, as StartTransfer reads the path once. An empty path
// leaves libcurl's default in force.
void test::SetHttpCaFile(const std::string& path) {
  std::lock_guard lock(caFileMutex);
  caFile = path;
}

}  // namespace winapi
