// System facts over Linux: the volume serial from the machine ID, the locale's language, the
// documents folder, and the clipboard over SDL.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <winapi/test.h>
#include <winapi/winapi.h>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

using namespace winapi;

namespace {

// Checks facts about the system by steering the sources they come from: a file takes the place of
// the machine ID, environment variables give the locale and the folders, and SDL's offscreen
// driver carries the clipboard. Tables run many inputs through one call, and result variables
// often start with a wrong value so that a call which writes nothing is noticed. The clipboard
// tests depend on the fixture, which starts SDL video before each test and ends it afterwards.
TEST(VolumeInformation, SerialIsTheMachineIdsFirstFourBytes) {
  zyrtest::TempFolder folder;
  struct Case {
    const char* content;  // null: no file
    DWORD serial;
  };
  // The first eight hexadecimal digits are read in written order, so "0123abcd..." gives
  // 0x0123ABCD. Seven digits are too few, and "0123abcg9" breaks at its eighth character; both
  // give 0.
  const Case cases[] = {
      {"0123abcd89ef0123456789abcdef0123\n", 0x0123ABCD},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"0123abc", 0},    // too short
      {"0123abcg9", 0},  // not hexadecimal
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::string path = (folder.Path() / "machine-id").string();
    // Without this, the case with no file would find the one from the case before.
    std::filesystem::remove(path);
    if (c.content) folder.Write("machine-id", c.content);
    test::SetMachineIdPath(path);
    DWORD serial = 1;
    // The call succeeds even when the ID cannot be used; only the serial becomes 0. The mixed "/\"
    // counts as the root too.
    EXPECT_TRUE(GetVolumeInformationW(L"/\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(serial, c.serial) << (c.content ? c.content : "no file");
  }
  // The path set in the loop goes away with the folder, so it must not stay in use.
  test::SetMachineIdPath("");
}

TEST(VolumeInformation, OnlyTheRootIsADrive) {
  DWORD serial;
  for (const wchar_t* root : {L"/", L"\\", L"//"})
    EXPECT_TRUE(GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
  for (const wchar_t* other : {L"", L"C:\\", L"/tmp/"}) {
    EXPECT_FALSE(GetVolumeInformationW(other, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  }
}

TEST(LocaleInfo, LanguageOfTheFirstLocaleVariableSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* language;
  };
  // LC_ALL comes before LC_MESSAGES and that before LANG, with an empty value counting as unset.
  // The language ends at the first "_", "." or "@", so "pt_BR@x" gives "pt". "C" and "POSIX" have
  // no language, and "POSIX" in LC_ALL still wins over "de" in LANG.
  const Case cases[] = {
      {nullptr, nullptr, "de_AT.UTF-8", "de"}, {nullptr, "fr_FR", "de_AT", "fr"},
      {"pt_BR@x", "fr", "de", "pt"},           {"", "", "haw.UTF-8", "haw"},
      {nullptr, nullptr, "C.UTF-8", ""},       {"POSIX", nullptr, "de", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    zyrtest::ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    char language[9] = "junk";
    const int written = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language);
    // The returned count includes the terminator: 4 for "haw" and 1 for no language.
    EXPECT_EQ(written, int(std::strlen(c.language)) + 1) << c.language;
    EXPECT_STREQ(language, c.language);
  }
}

TEST(LocaleInfo, SizesAndOtherRequests) {
  zyrtest::ScopedEnv all("LC_ALL", "haw_US");
  // One byte short for "haw" and its terminator; a call with no buffer and size 0 returns the 4
  // needed.
  char language[3];
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, nullptr, 0), 4);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x5A, language, sizeof language), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

std::string Documents(HRESULT& result) {
  wchar_t path[MAX_PATH];
  result = SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path);
  // Zeroed, so a failed lookup returns an empty string.
  char text[4 * MAX_PATH] = {};
  if (SUCCEEDED(result)) WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, nullptr, nullptr);
  return text;
}

TEST(DocumentsFolder, FollowsXdgDocumentsDirOrHome) {
  zyrtest::TempFolder temp;
  const std::string home = temp.Path().string();
  const std::string documents = home + "/docs";
  struct Case {
    const char* documentsDir;
    const char* home;
    std::string expected;  // empty: fails
  };
  const Case cases[] = {
      {documents.c_str(), home.c_str(), documents},
      {"relative", home.c_str(), home + "/Documents"},
      {nullptr, home.c_str(), home + "/Documents"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    zyrtest::ScopedEnv dir("XDG_DOCUMENTS_DIR", c.documentsDir), homeVar("HOME", c.home);
    HRESULT result;
    EXPECT_EQ(Documents(result), c.expected);
    EXPECT_EQ(SUCCEEDED(result), !c.expected.empty());
    // The lookup asks for creation, so the folder has to exist once the call succeeds.
    if (!c.expected.empty()) EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

class Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before SDL starts video, which is when the driver is chosen; offscreen needs
    // no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // Follows the Windows order: open, empty, set, close. The block has room for the terminator that
  // CF_TEXT needs, and once SetClipboardData accepts it the clipboard owns it, so it is not freed
  // here.
  static void Put(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
  }

  static std::string Take() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL data = GetClipboardData(CF_TEXT);
    const std::string text = data ? static_cast<const char*>(GlobalLock(data)) : "<none>";
    if (data) GlobalUnlock(data);
    EXPECT_TRUE(CloseClipboard());
    return text;
  }
};

TEST_F(Clipboard, TextPassesThroughUnchanged) {
  // UTF-8 bytes and the CR LF pair have to come back as they went in, with no code page or
  // line-end conversion.
  for (const char* text : {"plain", "h\xC3\xA9llo w\xC3\xB6rld", "line\r\nbreak"}) {
    Put(text);
    EXPECT_EQ(Take(), text);
  }
  // Empty text leaves no data to fetch, so the handle is null.
  Put("");
  EXPECT_EQ(Take(), "<none>");
}

TEST_F(Clipboard, OpensOnceAtATime) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  // The refused second open must not count: one close releases the clipboard, and this one finds
  // it closed.
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
}

}  // namespace
