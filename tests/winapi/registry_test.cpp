// The registry's installed-font list over fontconfig: the one key that opens, its values sorted
// with their kinds and absolute paths, the sizes the enumeration reports and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <winapi/winapi.h>

using namespace winapi;

namespace {

// Reads the installed fonts the way a Windows program does: open the key, ask for the number of
// values and the longest sizes, allocate once from those, then enumerate by index until no items
// are left. The list is then checked against the reported count. It needs DejaVu Sans installed at
// the path the test names.
constexpr const char* kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

TEST(Registry, OnlyTheInstalledFontsKeyOpens) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key, nullptr);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFontsKey, 0, KEY_READ, &key), LONG(ERROR_SUCCESS));
  EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
}

TEST(Registry, FontValuesAreSortedNamesWithTheirKindAndAbsolutePaths) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFontsKey, 0, KEY_READ, &key), LONG(ERROR_SUCCESS));
  DWORD values = 0, longestName = 0, longestData = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &longestName,
                             &longestData, nullptr, nullptr),
            LONG(ERROR_SUCCESS));
  ASSERT_GT(values, 0u);
  std::vector<std::string> names;
  std::string sansPath;
  // The longest name is reported without its terminator, so one more byte is needed; the data size
  // already includes it.
  std::vector<char> name(longestName + 1);
  std::vector<BYTE> data(longestData);
  for (DWORD index = 0;; ++index) {
    // The lengths go in as capacities and come back as actual sizes, so they have to be set afresh
    // on each pass.
    DWORD nameLength = DWORD(name.size()), dataLength = DWORD(data.size()), type = 0;
    const LONG result = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, LONG(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data[0], '/');
    names.emplace_back(name.data(), nameLength);
    if (names.back() == "DejaVu Sans (TrueType)") sansPath = reinterpret_cast<const char*>(data.data());
  }
  EXPECT_EQ(names.size(), values);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(sansPath, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

  // Three bytes hold two characters and a terminator, too few for any name ending in its font
  // kind. The data capacity is full again, so only the name can be what does not fit.
  DWORD shortName = 3, dataLength = DWORD(data.size());
  EXPECT_EQ(RegEnumValueA(key, 0, name.data(), &shortName, nullptr, nullptr, data.data(), &dataLength),
            ERROR_MORE_DATA);
  RegCloseKey(key);
}

}  // namespace
