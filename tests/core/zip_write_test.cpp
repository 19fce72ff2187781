// Writing zip archives: what Info-ZIP and Python's zipfile find in them, where they go, and
// the reports of bad calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "zip_fixture.h"
#include "zyr.h"

namespace {

namespace fs = std::filesystem;
using zyrtest::FileMap;
using zyrtest::Quoted;
using zyrtest::TestBytes;

// Makes archives with CreateZip, AddZipEntry and CloseZip, then checks them with outside readers
// or by extracting them again. An ID ties the three calls together; CreateZip returns it or the
// caller chooses it. An archive is read only after CloseZip. Failures are seen through
// TakeReports, since the results of the calls are not checked.
class ZipWrite : public zyrtest::ZipFolders {
 protected:
  std::string PythonNames(const fs::path& archive) const {
    return Python("print(*zipfile.ZipFile(" + PyText(archive.string()) + ").namelist())\n");
  }
};

TEST_F(ZipWrite, OtherReadersAcceptArchivesAndSeeStorageByExtension) {
  struct Case {
    const char* source;
    size_t size;
    int method;
  };
  // The last extension decides, in any letter case: photo.PNG is stored, photo.png.txt is
  // deflated. A dot in a folder name does not count, so folder.png/readme has no extension and is
  // deflated.
  const Case cases[] = {
      {"notes.txt", 40000, 8},       {"photo.PNG", 30000, 0},   {"song.Mp3", 100, 0},
      {"clip.mpeg", 100, 0},         {"save.dat", 100, 0},      {"inner.zip", 100, 0},
      {"photo.png.txt", 100, 8},     {"folder.png/readme", 100, 8}, {"noextension", 100, 8},
      {"empty.txt", 0, 8},
  };
  FileMap sources;
  std::string listing;
  const uint32_t id = zyr::CreateZip("made.zip");
  for (const Case& c : cases) {
    sources[c.source] = TestBytes(c.size, uint32_t(c.size), c.method == 8);
    WriteRead(c.source, sources[c.source]);
    zyr::AddZipEntry(id, c.source, c.source);
    // A date field of zero reads as year 1980, month 0 and day 0 in zipfile. The lines follow the
    // order of adding, which the archive must keep.
    listing += std::string(c.source) + " " + std::to_string(c.method) + " (1980, 0, 0, 0, 0, 0) 0 0 0\n";
  }
  zyr::CloseZip(id);
  EXPECT_EQ(TakeReports(), "");

  const fs::path archive = WriteFolder() / "made.zip";
  EXPECT_EQ(Shell("unzip -tq " + Quoted(archive)), 0);
  // Method, date, extra field, attributes and comment of every entry; then the archive comment.
  EXPECT_EQ(Python("z = zipfile.ZipFile(" + PyText(archive.string()) + ")\n"
                   "for i in z.infolist():\n"
                   "    print(i.filename, i.compress_type, i.date_time, len(i.extra), i.external_attr, len(i.comment))\n"
                   "print('comment', len(z.comment))\n"
                   "z.extractall(" + PyText(Scratch("python").string()) + ")\n"),
            listing + "comment 0\n");
  EXPECT_EQ(zyrtest::FilesBelow(Scratch("python")), sources);
}

TEST_F(ZipWrite, AddedFilesExtractUnchanged) {
  // One source lies in the read folder and one in the write folder, and x/one.bin differs from its
  // source path, so the entry name must come from the third argument.
  const FileMap expected = {{"x/one.bin", TestBytes(50000, 1)}, {"two.txt", TestBytes(3000, 2, true)}};
  WriteRead("data/one.bin", expected.at("x/one.bin"));
  WriteWrite("two.txt", expected.at("two.txt"));
  const uint32_t id = zyr::CreateZip("pair.zip");
  zyr::AddZipEntry(id, "data/one.bin", "x/one.bin");
  zyr::AddZipEntry(id, "two.txt", "two.txt");
  zyr::CloseZip(id);

  EXPECT_EQ(zyr::ExtractZip("pair.zip", "back"), 1);
  EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "back"), expected);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ZipWrite, ArchivesGoByTheWritePathRulesAndReplaceOldFiles) {
  struct Case {
    std::string path;
    fs::path file;
  };
  const Case cases[] = {
      {"sub/deep/a.zip", WriteFolder() / "sub/deep/a.zip"},
      {"..\\..\\up.zip", WriteFolder() / "up.zip"},
      {"raw:" + Scratch("x/y.zip").string(), Scratch("x/y.zip")},
  };
  WriteRead("first.txt", "1");
  WriteRead("second.txt", "2");
  for (const Case& c : cases) {
    // The second pass writes to the same path. Finding second.txt alone proves the old archive was
    // replaced and not extended.
    for (const char* source : {"first.txt", "second.txt"}) {
      const uint32_t id = zyr::CreateZip(c.path.c_str());
      zyr::AddZipEntry(id, source, source);
      zyr::CloseZip(id);
    }
    EXPECT_EQ(PythonNames(c.file), "second.txt\n") << c.path;
  }
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ZipWrite, BadCallsReport) {
  WriteRead("a.txt", "a");
  // The file inside makes "taken" a folder, so no archive can be created under that name.
  WriteWrite("taken/inside.txt", "");
  struct Case {
    const char* name;
    std::function<void()> calls;
    const char* reports;
  };
  const Case cases[] = {
      {"unknown ID",
       [] {
         zyr::AddZipEntry(5, "a.txt", "a.txt");
         zyr::CloseZip(5);
       },
       "Failed to add zip file entry to ID 5 - ID does not exist\n"
       "Failed to close zip file 5 - ID does not exist\n"},
      {"ID in use",
       [] {
         zyr::CreateZip(7, "one.zip");
         // The refused call must leave the first writer open, so the close after it gives no
         // report.
         zyr::CreateZip(7, "two.zip");
         zyr::CloseZip(7);
       },
       "Failed to create zip file 7 - ID already exists\n"},
      {"missing source",
       [] {
         zyr::CreateZip(7, "one.zip");
         zyr::AddZipEntry(7, "missing.txt", "missing.txt");
         zyr::CloseZip(7);
       },
       "Could not find file missing.txt\n"
       "Failed to add item to zip file, item could not be opened for reading\n"},
      // The ID stays taken by a writer without an archive until it is closed.
      {"archive not made",
       [] {
         zyr::CreateZip(7, "taken");
         zyr::AddZipEntry(7, "a.txt", "a.txt");
         zyr::CloseZip(7);
         zyr::CloseZip(7);
       },
       "Failed to open zip file\n"
       "Failed to add item to zip file, zip file has not been created\n"
       "Failed to close zip file 7 - ID does not exist\n"},
  };
  // Several cases share ID 7, so each of them must leave it closed for the next.
  for (const Case& c : cases) {
    c.calls();
    EXPECT_EQ(TakeReports(), c.reports) << c.name;
  }
  EXPECT_FALSE(fs::exists(WriteFolder() / "two.zip"));
}

}  // namespace
