// The device's identity, kind and language, the documents folder, processors and the app name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include <winapi/test.h>

#include "core/files_fixture.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace {

using zyrtest::Take;

// Compares what the engine reports about its host with values the tests supply or look up
// themselves, such as a machine-id file, environment variables, the kernel's release and the
// standard library's processor count. The inherited fixture provides the data and write folders
// that the documents test expects its paths in. Settings that outlast a call are put back or
// confined to a fresh process.
class Device : public zyrtest::EngineFolders {};

// The SHA-1 of the volume serial's four bytes, little-endian, in upper-case hexadecimal.
TEST_F(Device, IdIsTheDigestOfTheMachineSerial) {
  struct Case {
    const char* machineId;
    const char* deviceId;
  };
  const Case cases[] = {
      {"0123abcd0000", "8C9FFFFFC435F4404788BD366D15FD634662AD71"},
      {"ffffffff", "D9BE6524A5F5047DB5866813ACF3277892A7A30A"},
      {"none", "9069CA78E7450A285173431B3E52C5C25299E473"},  // unreadable: serial 0
  };
  zyrtest::TempFolder folder;
  for (const Case& c : cases) {
    winapi::test::SetMachineIdPath(folder.Write("machine-id", c.machineId).string());
    EXPECT_EQ(Take(zyr::GetDeviceID()), c.deviceId);
    zyr::ZYRString id;
    EXPECT_TRUE(zyr::GetDeviceID(id));
    EXPECT_STREQ(id.GetStr(), c.deviceId);
  }
  // The override names a file in a folder that ends with this test, so it must not stay for later
  // tests that read the id.
  winapi::test::SetMachineIdPath("");
}

TEST_F(Device, IdIsStableOnThisMachine) {
  const std::string id = Take(zyr::GetDeviceID());
  // A SHA-1 digest is 20 bytes, hence 40 hexadecimal digits.
  EXPECT_EQ(id.size(), 40u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
  EXPECT_EQ(Take(zyr::GetDeviceID()), id);
}

TEST_F(Device, NameTypeAndProcessors) {
  EXPECT_EQ(Take(zyr::GetDeviceBaseName()), "linux");
  std::string release;
  std::getline(std::ifstream("/proc/sys/kernel/osrelease"), release);
  EXPECT_EQ(Take(zyr::GetDeviceType()), release);
  EXPECT_EQ(zyr::GetNumProcessors(), int(std::thread::hardware_concurrency()));
  // The answer depends on the network, so just its range can be checked.
  const int state = zyr::GetInternetState();
  EXPECT_TRUE(state == 0 || state == 1);
}

TEST_F(Device, LanguageHasAtMostFourLetters) {
  struct Case {
    const char* lang;
    const char* language;
  };
  // The language ends at the underscore: "fil_PH" gives "fil". Five letters are dropped whole, not
  // cut to four.
  const Case cases[] = {{"en_GB.UTF-8", "en"}, {"fil_PH", "fil"}, {"C", ""}, {"abcde_XY", ""}};
  // By the usual locale rules these two outrank LANG and would hide the case under test.
  zyrtest::ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  for (const Case& c : cases) {
    zyrtest::ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Take(zyr::GetDeviceLanguage()), c.language) << c.lang;
  }
}

TEST_F(Device, DocumentsFolderOrElseTheWriteFolder) {
  const std::string documents = (folders_.DataHome() / "My Documents").string();
  {
    zyrtest::ScopedEnv dir("XDG_DOCUMENTS_DIR", documents.c_str());
    EXPECT_EQ(Take(zyr::GetDocumentsPath()), documents);
    EXPECT_TRUE(std::filesystem::is_directory(documents));
  }
  // With neither variable to go by, the result is the write folder with a slash at its end, which
  // the XDG path above lacks.
  zyrtest::ScopedEnv dir("XDG_DOCUMENTS_DIR", nullptr), home("HOME", nullptr);
  EXPECT_EQ(Take(zyr::GetDocumentsPath()), WriteFolder().string() + "/");
}

TEST_F(Device, AppNameIsTheProgramsOrTheOneSet) {
  // A name set by an earlier test would hide the default.
  ZYR_IN_FRESH_PROCESS({
    EXPECT_EQ(Take(zyr::GetAppName()), "zyrtest");
    zyr::SetAppName("Space Game");
    zyr::ZYRString name;
    zyr::GetAppName(name);
    EXPECT_STREQ(name.GetStr(), "Space Game");
  });
}

}  // namespace
