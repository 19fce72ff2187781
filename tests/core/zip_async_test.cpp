// Extraction on the background extractor: progress, a second start while one runs, and
// cancelling. A run is held at a chosen entry by a named pipe where the entry is written: opening it
// for writing waits until the test opens it for reading.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <winapi/winapi.h>

#include "files/czip.h"
#include "support/wait_until.h"
#include "zip_fixture.h"
#include "zyr.h"

namespace {

namespace fs = std::filesystem;
using zyrtest::FileMap;

constexpr int kEntries = 10;

class ZipAsync : public zyrtest::ZipFolders {
 protected:
  void SetUp() override {
    ZipFolders::SetUp();
    std::vector<zyrtest::ZipEntry> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back({Name(i), Bytes(i), 8});
    MakeZip(Scratch("ten.zip"), entries);
  }

  static std::string Name(int i) { return "e" + std::to_string(i) + ".txt"; }
  static std::string Bytes(int i) { return zyrtest::TestBytes(30000, uint32_t(i)); }
  std::string Archive() const { return "raw:" + Scratch("ten.zip").string(); }

  static FileMap EntriesBefore(int end) {
    FileMap files;
    for (int i = 0; i < end; ++i) files[Name(i)] = Bytes(i);
    return files;
  }

  static bool Complete() { return zyr::GetZipExtractComplete() == 1; }
};

TEST_F(ZipAsync, RunEndsAtProgress100WithEveryEntry) {
  zyr::ExtractZipASync(Archive().c_str(), "out", "");
  ASSERT_TRUE(zyrtest::WaitUntil(Complete));
  EXPECT_EQ(zyr::GetZipExtractProgress(), 100.0f);
  EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), EntriesBefore(kEntries));
  EXPECT_EQ(TakeReports(), "");
}

// Held at an entry, the run shows that entry's progress, ignores a second start, and after a
// cancel ends once the entry is written, keeping that progress.
TEST_F(ZipAsync, CancelEndsTheRunAfterTheCurrentEntry) {
  struct Case {
    int heldEntry;
    float progress;
  };
  const Case cases[] = {{0, 2.0f}, {1, 11.8f}, {kEntries - 1, 90.2f}};
  for (const Case& c : cases) {
    fs::remove_all(WriteFolder() / "out");
    const fs::path pipe = WriteFolder() / "out" / (Name(c.heldEntry) + ".zyrpart");
    fs::create_directories(pipe.parent_path());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    zyr::ExtractZipASync(Archive().c_str(), "out", "");
    ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetZipExtractProgress() >= c.progress - 0.01f; })) << c.heldEntry;
    EXPECT_FLOAT_EQ(zyr::GetZipExtractProgress(), c.progress) << c.heldEntry;
    EXPECT_EQ(zyr::GetZipExtractComplete(), 0) << c.heldEntry;
    zyr::ExtractZipASync(Archive().c_str(), "other", "");
    zyr::CancelZipExtract();
    EXPECT_EQ(Read(pipe), Bytes(c.heldEntry)) << c.heldEntry;
    ASSERT_TRUE(zyrtest::WaitUntil(Complete)) << c.heldEntry;

    EXPECT_FLOAT_EQ(zyr::GetZipExtractProgress(), c.progress) << c.heldEntry;
    EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), EntriesBefore(c.heldEntry)) << c.heldEntry;
    EXPECT_FALSE(fs::exists(WriteFolder() / "other")) << c.heldEntry;
    EXPECT_EQ(TakeReports(), "") << c.heldEntry;
  }
}

TEST_F(ZipAsync, StopRequestedBeforeTheRunExtractsNothing) {
  const std::atomic<uint8_t> stop{1};
  std::atomic<float> progress{50};
  EXPECT_FALSE(zyr::PlatformExtractZip(Archive().c_str(), "out", nullptr, &progress, &stop));
  EXPECT_EQ(progress, 0.0f);
  EXPECT_FALSE(fs::exists(WriteFolder() / "out"));
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
