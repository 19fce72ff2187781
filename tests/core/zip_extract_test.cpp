// Extracting zip archives at once: archives of other makers, names that would leave the target
// folder, entries that cannot be extracted, and broken archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "zip_fixture.h"
#include "zyr.h"

namespace {

namespace fs = std::filesystem;
using zyrtest::FileMap;
using zyrtest::Quoted;
using zyrtest::TestBytes;
using zyrtest::ZipEntry;

// Extracts archives made by Info-ZIP or by MakeZip through zyr::ExtractZip, then checks the return
// value, the text of TakeReports and the files found below the target. Archives in a scratch
// folder are passed with "raw:", those in the engine's own folders by relative name. Cases in a
// loop share one write folder, so output of an earlier pass has to be cleared or rewritten before
// the next. A run with a skipped entry returns 0, even if the other entries came out well.
class ZipExtract : public zyrtest::ZipFolders {
 protected:
  // A source tree with nested, empty and multi-chunk files and an empty folder.
  FileMap MakeSourceTree() const {
    const FileMap files = {{"a/b/c.txt", TestBytes(5000, 1, true)},
                           {"big.bin", TestBytes(100000, 2)},
                           {"empty.txt", ""},
                           {"top.txt", TestBytes(20000, 3, true)}};
    for (const auto& [name, bytes] : files) scratch_.Write("src/" + name, bytes);
    fs::create_directories(Scratch("src/emptydir"));
    return files;
  }

  // The name ending in a slash makes a folder entry without data, like the one Info-ZIP writes for
  // the empty folder. The chosen method applies to the files alone.
  void MakeWithPython(const fs::path& archive, const FileMap& files, int method) const {
    std::vector<ZipEntry> entries = {{"emptydir/", "", 0}};
    for (const auto& [name, bytes] : files) entries.push_back({name, bytes, method});
    MakeZip(archive, entries);
  }

  static std::string Skipped(const std::string& name, const std::string& reason) {
    return "Skipped zip entry \"" + name + "\" - " + reason + "\n";
  }
};

TEST_F(ZipExtract, ArchivesOfOtherMakersExtractByteIdentical) {
  const FileMap files = MakeSourceTree();
  const fs::path archive = Scratch("made.zip");
  // Changing into src first makes the entry names relative to it. The archive path is absolute and
  // outside src, so the archive does not pack itself.
  const std::string infoZip = "cd " + Quoted(Scratch("src")) + " && zip -q -r " + Quoted(archive) + " .";
  struct Case {
    const char* maker;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"Info-ZIP deflated", [&] { ASSERT_EQ(Shell(infoZip), 0); }},
      {"Info-ZIP stored", [&] { ASSERT_EQ(Shell(infoZip + " -0"), 0); }},
      {"Python deflated", [&] { MakeWithPython(archive, files, 8); }},
      {"Python stored", [&] { MakeWithPython(archive, files, 0); }},
  };
  for (const Case& c : cases) {
    // Info-ZIP adds to an archive that already exists, and a maker that failed would leave the one
    // from the case before, so both the archive and the output start from nothing.
    fs::remove(archive);
    fs::remove_all(WriteFolder() / "out");
    c.make();
    EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out"), 1) << c.maker;
    EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), files) << c.maker;
    // A folder entry writes nothing by itself.
    EXPECT_FALSE(fs::exists(WriteFolder() / "out/emptydir")) << c.maker;
    EXPECT_EQ(TakeReports(), "") << c.maker;
  }
}

TEST_F(ZipExtract, ArchiveIsFoundInTheReadFolderAndTargetTakesBackslashes) {
  const fs::path archive = Scratch("a.zip");
  MakeZip(archive, {{"x.txt", "x", 8}});
  WriteRead("found.zip", zyrtest::TempFolder::Read(archive));
  EXPECT_EQ(zyr::ExtractZip("found.zip", "out\\sub"), 1);
  EXPECT_EQ(zyrtest::FilesBelow(WriteFolder()), (FileMap{{"out/sub/x.txt", "x"}}));
}

// Built with Python's zipfile, which writes any name. Each target is tried with every name; the
// sweep looks for files anywhere in the scratch folder and the write side outside the target.
TEST_F(ZipExtract, NamesThatLeaveTheTargetFolderAreSkipped) {
  // Covers climbing with either separator, absolute paths, the raw prefix, drive letters, a stream
  // name and folder names that end in dots. For example "a/../../up2.txt" goes down one folder and
  // up two, so it would land one folder above the target.
  const std::vector<std::string> escapes = {
      "../up1.txt", "a/../../up2.txt", "..\\up3.txt", "a\\..\\..\\up4.txt", "..", "sub/..",
      Scratch("rooted5.txt").string(), "\\rooted6.txt", "raw:" + Scratch("raw7.txt").string(),
      "C:/drive8.txt", "c:drive9.txt", "stream.txt:hidden", "a../cut10.txt", "a/b..\\cut11.txt"};
  // Two dots inside a longer name are no parent step, so "dots..txt" and "sub/..data" must come
  // out.
  const FileMap good = {{"good.txt", "g"}, {"dots..txt", "d"}, {"sub/..data", "s"}};
  std::vector<ZipEntry> entries;
  std::string reports;
  for (const std::string& name : escapes) {
    entries.push_back({name, "escaped", 8});
    reports += Skipped(name, "Its name leads outside the target folder");
  }
  for (const auto& [name, bytes] : good) entries.push_back({name, bytes, 8});
  // The sweep below would count the archive itself as a stray file if it lay in the scratch
  // folder.
  const zyrtest::TempFolder archiveFolder;
  const fs::path archive = archiveFolder.Path() / "escape.zip";
  MakeZip(archive, entries);

  struct Case {
    std::string target;
    fs::path folder;
  };
  const Case cases[] = {
      {"raw:" + Scratch("deep/target").string(), Scratch("deep/target")},
      {"out", WriteFolder() / "out"},
      {"", WriteFolder()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), c.target.c_str()), 0) << c.target;
    EXPECT_EQ(TakeReports(), reports) << c.target;
    EXPECT_EQ(zyrtest::FilesBelow(c.folder), good) << c.target;
    // rfind at position 0 tests for a prefix. Under the root that holds the target, names must
    // begin with the target's relative path, such as "deep/target". Under the other root that
    // relative path begins with "../", which no listed name does, so a file there fails the check.
    for (const fs::path& root : {Scratch(), folders_.DataHome()})
      for (const auto& [name, bytes] : zyrtest::FilesBelow(root))
        EXPECT_EQ(name.rfind(c.folder.lexically_relative(root).generic_string(), 0), 0u) << c.target << ": " << name;
    fs::remove_all(c.folder);
  }
}

// The write-path rules would keep only the file name of "a../save.dat" and write it into the
// current folder of the write folder.
TEST_F(ZipExtract, NamesWithDotsBeforeASeparatorLeaveFilesOutsideTheTargetAlone) {
  const fs::path archive = Scratch("cut.zip");
  MakeZip(archive, {{"a../save.dat", "escaped", 8}, {"b..\\save.dat", "escaped", 8}});
  // The two files stand where a cut name would land: save.dat when the current folder is empty,
  // media/save.dat when it is media.
  WriteWrite("save.dat", "precious");
  WriteWrite("media/save.dat", "precious");
  for (const char* current : {"", "media"}) {
    zyr::SetFolder(current);
    EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out"), 0) << current;
    EXPECT_EQ(TakeReports(), Skipped("a../save.dat", "Its name leads outside the target folder") +
                                 Skipped("b..\\save.dat", "Its name leads outside the target folder"));
    EXPECT_EQ(zyrtest::FilesBelow(WriteFolder()), (FileMap{{"media/save.dat", "precious"}, {"save.dat", "precious"}}));
  }
}

// The entry that cannot be extracted comes first; plain.txt after it is still extracted.
TEST_F(ZipExtract, EntriesThatCannotBeExtractedAreReportedAndFailTheRun) {
  const fs::path archive = Scratch("skip.zip");
  const std::string plain = TestBytes(3000, 4, true);
  scratch_.Write("secret.txt", "secret data");
  scratch_.Write("plain.txt", plain);
  const std::string infoZip = "cd " + Quoted(Scratch()) + " && zip -q ";
  const auto encrypted = [&] {
    // The first zip run makes the archive with the encrypted entry, and the second adds plain.txt
    // without a password, so one archive holds both kinds in that order.
    ASSERT_EQ(Shell(infoZip + "-P secret skip.zip secret.txt && " + infoZip + "skip.zip plain.txt"), 0);
  };
  // Overwrites bytes at the entry's "header_offset" or "data_offset".
  const auto damaged = [&](const char* entry, int method, const char* where, const char* bytes) {
    MakeZip(archive, {{entry, TestBytes(500, 5, true), method}, {"plain.txt", plain, 8}});
    // The where text names a Python function that is called with the archive and the entry.
    // "header_offset" with b'XXXX' overwrites the local header's signature while the central
    // directory still lists the entry, so opening it is what fails. A script that works prints
    // nothing, hence the empty text.
    ASSERT_EQ(Python("p = " + PyText(archive.string()) + "\npatch(p, " + where + "(p, '" + entry + "'), " + bytes + ")\n"), "");
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* password;
    std::string reports;
  };
  const std::string locked = Skipped("secret.txt", "It is password-protected and could not be decrypted");
  const Case cases[] = {
      {"encrypted, no password", encrypted, nullptr, locked},
      {"encrypted, right password", encrypted, "secret", locked},
      {"encrypted, wrong password", encrypted, "wrong", locked},
      {"bzip2", [&] { MakeZip(archive, {{"packed.txt", "p", 12}, {"plain.txt", plain, 8}}); }, nullptr,
       Skipped("packed.txt", "Its compression method is not supported")},
      {"LZMA", [&] { MakeZip(archive, {{"packed.txt", "p", 14}, {"plain.txt", plain, 8}}); }, nullptr,
       Skipped("packed.txt", "Its compression method is not supported")},
      {"local header broken", [&] { damaged("lost.txt", 8, "header_offset", "b'XXXX'"); }, nullptr,
       Skipped("lost.txt", "Could not open the entry")},
      {"stored bytes changed", [&] { damaged("changed.txt", 0, "data_offset", "b'XX'"); }, nullptr,
       Skipped("changed.txt", "Its data is damaged")},
      {"deflate stream broken", [&] { damaged("broken.txt", 8, "data_offset", "b'\\xff' * 8"); }, nullptr,
       Skipped("broken.txt", "Its data is damaged")},
  };
  for (const Case& c : cases) {
    fs::remove(archive);
    fs::remove_all(WriteFolder() / "out");
    c.make();
    EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out", c.password), 0) << c.name;
    EXPECT_EQ(TakeReports(), c.reports) << c.name;
    EXPECT_EQ(zyrtest::TempFolder::Read(WriteFolder() / "out/plain.txt"), plain) << c.name;
    EXPECT_FALSE(fs::exists(WriteFolder() / "out/secret.txt")) << c.name;
    EXPECT_FALSE(fs::exists(WriteFolder() / "out/packed.txt")) << c.name;
  }
}

// An entry is written beside its place and moved there once its data and checksum proved good.
TEST_F(ZipExtract, DamagedEntriesLeaveExistingFilesAsTheyWere) {
  const fs::path archive = Scratch("over.zip");
  struct Case {
    const char* damage;
    int method;
    const char* bytes;
  };
  // Stored data passes through unchanged, so its damage shows up at the checksum, after the data
  // has been read. Eight 0xff bytes at the start of deflated data give an invalid block type, so
  // decoding itself fails.
  const Case cases[] = {{"checksum", 0, "b'XX'"}, {"deflate stream", 8, "b'\\xff' * 8"}};
  for (const Case& c : cases) {
    MakeZip(archive, {{"keep.txt", TestBytes(500, 6, true), c.method}, {"plain.txt", "new", 8}});
    ASSERT_EQ(Python("p = " + PyText(archive.string()) + "\npatch(p, data_offset(p, 'keep.txt'), " + c.bytes + ")\n"),
              "");
    WriteWrite("out/keep.txt", "precious");
    WriteWrite("out/plain.txt", "old");
    EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out"), 0) << c.damage;
    EXPECT_EQ(TakeReports(), Skipped("keep.txt", "Its data is damaged")) << c.damage;
    EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), (FileMap{{"keep.txt", "precious"}, {"plain.txt", "new"}}))
        << c.damage;
  }
}

TEST_F(ZipExtract, EntryThatCannotBeWrittenIsReportedAndFailsTheRun) {
  const fs::path archive = Scratch("a.zip");
  MakeZip(archive, {{"blocked.txt", "b", 8}, {"plain.txt", "p", 8}});
  // A folder in the place of the entry's file keeps the file from being written, whatever the
  // user's rights.
  fs::create_directories(WriteFolder() / "out/blocked.txt");
  EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out"), 0);
  // Two reports come from one failure: the cause first, then the name of the skipped entry.
  EXPECT_EQ(TakeReports(), "Failed to extract zip file - Could not write extracted file\n" +
                               Skipped("blocked.txt", "Could not write extracted file"));
  EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), (FileMap{{"plain.txt", "p"}}));
}

TEST_F(ZipExtract, BrokenOrMissingArchivesReportAndExtractNothing) {
  WriteWrite("junk.zip", "not an archive");
  struct Case {
    const char* path;
    std::string reports;
  };
  // A path that is not found is quoted as it was passed, with null shown as empty text. junk.zip
  // is found in the write folder, so its report has the full path.
  const Case cases[] = {
      {"missing.zip", "Failed to extract zip file - Could not find file at path: missing.zip\n"},
      {nullptr, "Failed to extract zip file - Could not find file at path: \n"},
      {"sub/", "Failed to extract zip file - Could not find file at path: sub/\n"},
      {"junk.zip",
       "Failed to extract zip file - Could not open the zip file: " + (WriteFolder() / "junk.zip").string() + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyr::ExtractZip(c.path, "out"), 0) << c.reports;
    EXPECT_EQ(TakeReports(), c.reports);
  }
  // An archive that cannot be opened must not even leave an empty target folder.
  EXPECT_FALSE(fs::exists(WriteFolder() / "out"));
}

// A central directory that breaks after its first entry loses the entries behind the break.
TEST_F(ZipExtract, BrokenCentralDirectoryFailsTheRun) {
  const fs::path archive = Scratch("cut.zip");
  MakeZip(archive, {{"one.txt", "1", 8}, {"two.txt", "2", 8}, {"three.txt", "3", 8}});
  // Finds the second central directory header by searching again 4 bytes past the first, then
  // changes the last byte of its signature from 02 to 09. The header of three.txt stays whole, but
  // the reader cannot get past the break to reach it.
  ASSERT_EQ(Python("p = " + PyText(archive.string()) +
                   "\ndata = open(p, 'rb').read()\n"
                   "patch(p, data.index(b'PK\\x01\\x02', data.index(b'PK\\x01\\x02') + 4) + 3, b'\\x09')\n"),
            "");
  EXPECT_EQ(zyr::ExtractZip(("raw:" + archive.string()).c_str(), "out"), 0);
  EXPECT_EQ(TakeReports(), "Failed to extract zip file - Error moving to the next zip entry\n");
  EXPECT_EQ(zyrtest::FilesBelow(WriteFolder() / "out"), (FileMap{{"one.txt", "1"}}));
}

}  // namespace
