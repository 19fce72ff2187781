// Memblocks to and from files: raw copies of the bytes both ways, and the reports when the
// memblock, the file or the ID is not right.
#include <gtest/gtest.h>

#include <string>

#include "memblock_fixture.h"

namespace {

using zyrtest::Report;

// Bytes travel from a memblock to a file and back, and each step is compared with what plain file
// access in the fixture's folders sees. The tests make memblocks with Holding, pass plain or raw
// paths to the engine and then take the reports, so text left over from one step would show in the
// next check. The base's TearDown deletes the memblocks and empties the registry, which is why an
// issued ID can be written out as a number.
class MemblockFiles : public zyrtest::Memblocks {
 protected:
  // Every byte value, with line ends and zeros that a text mode would change or stop at.
  static std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    // The zeros are added by count because a literal would be cut at its first zero when it
    // becomes a std::string. The result has 256 + 4 + 3 = 263 bytes.
    return bytes + "\r\n\n\r" + std::string(3, '\0');
  }
};

TEST_F(MemblockFiles, RoundTripIsByteIdentical) {
  struct Case {
    const char* path;
    std::string bytes;
  };
  const Case cases[] = {
      {"block.bin", AllBytes()},
      {"sub/folder/block.bin", AllBytes()},
      {"empty.bin", ""},
      {"one.bin", "x"},
  };
  for (const Case& c : cases) {
    const uint32_t written = Holding(c.bytes);
    zyr::CreateFileFromMemblock(c.path, written);
    EXPECT_EQ(Read(WriteFolder() / c.path), c.bytes) << c.path;

    // Reading gets the same relative path as the write, so it must also look in the write folder.
    const uint32_t read = zyr::CreateMemblockFromFile(c.path);
    EXPECT_EQ(zyr::GetMemblockSize(read), c.bytes.size()) << c.path;
    EXPECT_EQ(Bytes(read), c.bytes) << c.path;
    EXPECT_EQ(TakeReports(), "") << c.path;
  }
}

TEST_F(MemblockFiles, WritingEmptiesAnExistingFile) {
  // The old content is longer than the new, so without truncation 997 z bytes would remain after
  // abc.
  WriteWrite("block.bin", std::string(1000, 'z'));
  zyr::CreateFileFromMemblock("block.bin", Holding("abc"));
  EXPECT_EQ(Read(WriteFolder() / "block.bin"), "abc");
}

TEST_F(MemblockFiles, RawPathsAndTheReadFolder) {
  // The prefix is followed by a full path, which lets the engine write into the read folder, while
  // plain names go to the write folder.
  const std::string raw = "raw:" + (ReadFolder() / "raw.bin").string();
  zyr::CreateFileFromMemblock(raw.c_str(), Holding(AllBytes()));
  EXPECT_EQ(Read(ReadFolder() / "raw.bin"), AllBytes());
  EXPECT_EQ(Bytes(zyr::CreateMemblockFromFile(raw.c_str())), AllBytes());

  WriteRead("shipped.dat", "from the read folder");
  EXPECT_EQ(Bytes(zyr::CreateMemblockFromFile("shipped.dat")), "from the read folder");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockFiles, ReadingReportsAndLeavesNoMemblock) {
  WriteWrite("present.bin", "abcd");
  zyr::CreateMemblock(5, 2);

  zyr::CreateMemblockFromFile(5, "present.bin");
  EXPECT_EQ(TakeReports(), "Failed to create memblock 5 from file present.bin, memblock already exists\n");
  EXPECT_EQ(zyr::GetMemblockSize(5), 2u);

  // The chosen ID 5 does not count as issued, so this is the first issued ID. It is returned even
  // though no memblock exists under it.
  const uint32_t issued = zyr::CreateMemblockFromFile("missing.bin");
  EXPECT_EQ(issued, 100001u);
  EXPECT_EQ(zyr::GetMemblockExists(issued), 0);
  EXPECT_EQ(TakeReports(), Report("Could not find file missing.bin\n"
                                  "Failed to create memblock %d from file missing.bin, file does not exist",
                                  int(issued)));

  zyr::CreateMemblockFromFile(6, "../present.bin");
  EXPECT_EQ(zyr::GetMemblockExists(6), 0);
  EXPECT_EQ(TakeReports(), "Could not find file ../present.bin\n"
                           "Failed to create memblock 6 from file ../present.bin, file does not exist\n");

  // A null path is reported as an empty name, without the line about a file that could not be
  // found.
  zyr::CreateMemblockFromFile(7, nullptr);
  EXPECT_EQ(TakeReports(), "Failed to create memblock 7 from file , file does not exist\n");
}

TEST_F(MemblockFiles, IDZeroIsTakenFromAFile) {
  WriteWrite("present.bin", "abcd");
  // Reading from a file accepts ID 0, which CreateMemblock refuses when it is chosen.
  zyr::CreateMemblockFromFile(0, "present.bin");
  EXPECT_EQ(Bytes(0), "abcd");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockFiles, WritingReportsAndLeavesNoFile) {
  zyr::CreateFileFromMemblock("none.bin", 9);
  EXPECT_EQ(TakeReports(), "Failed to create file none.bin from memblock 9, memblock does not exist\n");
  EXPECT_FALSE(std::filesystem::exists(WriteFolder() / "none.bin"));

  const uint32_t id = Holding("abc");
  // A plain file holds the name that the path needs as a folder, so the target cannot be opened.
  WriteWrite("blocker", "a file where a folder should be");
  zyr::CreateFileFromMemblock("blocker/block.bin", id);
  const std::string cannotOpen =
      Report("Failed to create file blocker/block.bin from memblock %d, could not open file for writing", id);
  EXPECT_NE(TakeReports().find(cannotOpen), std::string::npos);
  zyr::CreateFileFromMemblock("", id);
  EXPECT_EQ(TakeReports(), Report("Failed to create file  from memblock %d, could not open file for writing", id));
}

}  // namespace
