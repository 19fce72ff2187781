// WinInet's error codes for libcurl's results, and their texts.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

// Checks how libcurl's results appear to a WinInet caller: as error numbers, as message texts
// fetched through FormatMessageA, and as refusals when a handle is closed or of the wrong kind.
// The tests share no state, and the last one opens and closes its own session and connection.
TEST(WinInetErrors, CurlResultsMapToWinInetCodes) {
  struct Case {
    CURLcode code;
    long verifyResult;
    DWORD error;
  };
  // CURLE_PEER_FAILED_VERIFICATION alone is not enough to pick an error: verify results 1 and 62
  // give 12038, 10 gives 12037 and 20 gives 12045. Sending and receiving errors share 12030.
  const Case cases[] = {
      {CURLE_COULDNT_RESOLVE_HOST, 0, 12007},     {CURLE_COULDNT_CONNECT, 0, 12029},
      {CURLE_OPERATION_TIMEDOUT, 0, 12002},       {CURLE_ABORTED_BY_CALLBACK, 0, 12017},
      {CURLE_SSL_CONNECT_ERROR, 0, 12157},        {CURLE_PEER_FAILED_VERIFICATION, 1, 12038},
      {CURLE_PEER_FAILED_VERIFICATION, 62, 12038}, {CURLE_PEER_FAILED_VERIFICATION, 10, 12037},
      {CURLE_PEER_FAILED_VERIFICATION, 20, 12045}, {CURLE_SEND_ERROR, 0, 12030},
      {CURLE_RECV_ERROR, 0, 12030},               {CURLE_URL_MALFORMAT, 0, 12005},
      {CURLE_TOO_MANY_REDIRECTS, 0, 12156},       {CURLE_GOT_NOTHING, 0, 12004},
  };
  for (const Case& test : cases)
    EXPECT_EQ(test::WinInetErrorForCurlCode(test.code, test.verifyResult), test.error) << test.code;
}

TEST(WinInetErrors, TheNetworkModuleGivesLibcurlTexts) {
  HMODULE module = LoadLibraryA("wininet.dll");
  ASSERT_NE(module, nullptr);
  char* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the argument is the address of the pointer, hence the
  // cast, and the caller frees the text with LocalFree.
  ASSERT_GT(FormatMessageA(flags, module, 12029, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
  EXPECT_STREQ(text, curl_easy_strerror(CURLE_COULDNT_CONNECT));
  LocalFree(text);
  // Cleared so that the last check can show that neither failing call below stored a buffer.
  text = nullptr;
  EXPECT_EQ(FormatMessageA(flags, module, 12150, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0,
                           reinterpret_cast<LPSTR>(&text), 0, nullptr),
            0u);
  EXPECT_EQ(text, nullptr);
}

TEST(WinInetErrors, ClosedHandlesAreRefused) {
  HINTERNET session = InternetOpenA("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  HINTERNET connection = InternetConnectA(session, "localhost", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  // The session is still open, but a request needs a connection handle, so the kind is refused
  // with 12018.
  EXPECT_EQ(HttpOpenRequestA(session, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 12018u);
  EXPECT_TRUE(InternetCloseHandle(connection));
  EXPECT_FALSE(InternetCloseHandle(connection));  // a second close is refused, not a use of freed memory
  EXPECT_EQ(GetLastError(), 6u);
  // Using the closed connection fails too, while its session stays open and can still be closed
  // below.
  EXPECT_EQ(HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_TRUE(InternetCloseHandle(session));
}
