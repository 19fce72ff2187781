// cHTTPConnection: one HTTP or HTTPS client connection to one host, with requests, downloads
// and uploads that block the caller or run on the connection's own thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/cidregistry.h"
#include "core/zyrstring.h"
#include "core/zyrthread.h"

#include <winapi/winapi_wininet.h>

namespace zyr {

class cFile;
class TextBuilder;

struct cHTTPHeader {
  ZYRString name;
  ZYRString value;
};

class cHTTPConnection : public ZYRThread {
 public:
  static constexpr uint32_t kBodyPieceBytes = 20000;
  static constexpr uint32_t kContentTypeBytes = 150;

  cHTTPConnection() = default;
  ~cHTTPConnection() override;

  bool Connect(const char* host, int secure, const char* user, const char* password);
  void Close();
  void Stop() override;

  // The caller owns the result (freed with DeleteString); null when there is none.
  char* SendRequest(const char* serverFile, const char* postData);
  bool SendRequestASync(const char* serverFile, const char* postData);
  bool GetFile(const char* serverFile, const char* localFile, const char* postData);
  bool SendFile(const char* serverFile, const char* postData, const char* localFile);

  int GetResponseReady() const;
  bool GetFileComplete() const { return !IsRunning(); }
  const char* GetResponse() const { return m_pResponse.load(); }
  const char* GetContentType() const { return m_szContentType; }
  float GetProgress() const { return m_fProgress.load(); }
  int GetStatusCode() const { return m_iStatusCode.load(); }

  void AddHeader(const char* name, const char* value);
  void RemoveHeader(const char* name);
  void SetTimeout(int milliseconds) { m_iTimeout = milliseconds < 0 ? 0 : uint32_t(milliseconds); }
  void SetVerifyMode(int mode) { m_iVerifyMode = mode; }
  uint32_t GetTimeout() const { return m_iTimeout; }

 protected:
  uint32_t Run() override;

 private:
  // The workers: a new heap text (the response), or null.
  char* RequestWorker();
  char* UploadWorker();
  // Shared by both workers once the request is sent: status, length, type and the body.
  char* ReadResponse(winapi::HINTERNET request, cFile* download);
  char* SendUpload(winapi::HINTERNET request, cFile& file, const TextBuilder& prefix,
                   uint64_t contentLength);
  winapi::HINTERNET OpenRequest(const char* verb, const char* referrer);
  void AddAuthorizationHeader(winapi::HINTERNET request);
  void AddListHeaders(winapi::HINTERNET request);
  bool IsBusy(const char* warning) const;
  // Frees the held response and clears progress and status, for a transfer that starts now.
  void BeginTransfer(const char* serverFile, const char* postData);
  void FreeResponse();

  char* m_szHost = nullptr;
  winapi::HINTERNET m_hConnection = nullptr;
  int m_iSecure = 0;
  std::atomic<bool> m_bConnected{false};
  uint32_t m_iTimeout = 6000;
  std::atomic<int> m_iVerifyMode{1};  // may be set while a transfer reads it
  std::atomic<char*> m_pResponse{nullptr};
  std::atomic<float> m_fProgress{0};
  std::atomic<int> m_iStatusCode{0};
  char m_szContentType[kContentTypeBytes] = {};
  bool m_bDownloadMode = false;
  ZYRString m_sServerFile;
  ZYRString m_sLocalFile;
  ZYRString m_sUploadFile;
  ZYRString m_sPostData;
  ZYRString m_sUser;
  ZYRString m_sPassword;
  cIdRegistry<cHTTPHeader> m_cHeaders{1024};
};

// Deletes every registered connection and empties the HTTP registry (the master reset's part).
void DeleteAllHTTPConnections();

}  // namespace zyr
