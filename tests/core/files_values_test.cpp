// Values in files: the exact bytes each write makes, reading them back, and what reading and
// writing in the wrong mode or by a wrong ID does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/cfile.h"
#include "files_fixture.h"
#include "core/zyrstring.h"

namespace {

using zyrtest::Take;

// Checks the exact bytes of values in files, how they are read back, and what misuse returns.
// Writing and reading are tested apart: Written returns the raw bytes a write leaves on disk, and
// OpenWith lays down chosen bytes for the reading functions, so an error shared by both sides
// cannot hide. Some tests work through numeric IDs and others through cFile objects. Misuse gives
// a neutral value such as 0, -1 or an empty text, and the reports that go with it are compared in
// the order of the calls.
class FileValues : public zyrtest::EngineFolders {
 protected:
  // The bytes that write leaves in a new file.
  template <class Write>
  std::string Written(Write write) {
    const uint32_t id = zyr::OpenToWrite("values.dat");
    write(id);
    // Closing comes before the read so that buffered bytes have reached the disk.
    zyr::CloseFile(id);
    return Read(WriteFolder() / "values.dat");
  }
  // The file is left open; the caller has to close the returned ID.
  uint32_t OpenWith(const std::string& bytes) {
    WriteWrite("values.dat", bytes);
    return zyr::OpenToRead("values.dat");
  }
};

TEST_F(FileValues, WritesRawLittleEndianBytes) {
  struct Case {
    const char* what;
    std::function<void(uint32_t)> write;
    std::string bytes;
  };
  // Numbers go low byte first: -2 is FE FF FF FF, and 1.0 is 3F800000 in hex, stored as 00 00 80
  // 3F. WriteByte keeps the low eight bits of 0x1FF. Expected texts holding a zero need an
  // explicit length, or they would end at it.
  const Case cases[] = {
      {"line", [](uint32_t id) { zyr::WriteLine(id, "abc"); }, "abc\r\n"},
      {"string", [](uint32_t id) { zyr::WriteString(id, "ab"); }, std::string("ab\0", 3)},
      {"prefixed string", [](uint32_t id) { zyr::WritePrefixedString(id, "ab"); }, std::string("\2\0\0\0ab", 6)},
      {"integer -2", [](uint32_t id) { zyr::WriteInteger(id, -2); }, "\xFE\xFF\xFF\xFF"},
      {"float 1.0", [](uint32_t id) { zyr::WriteFloat(id, 1.0f); }, std::string("\0\0\x80\x3F", 4)},
      {"byte 0x1FF", [](uint32_t id) { zyr::WriteByte(id, 0x1FF); }, "\xFF"},
      {"empty string", [](uint32_t id) { zyr::WriteString(id, ""); }, std::string(1, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.bytes) << c.what;
}

TEST_F(FileValues, ReadsTheValuesBack) {
  // The pieces are 9, 3, 6 and 4 bytes long, 22 in all, and the reads below must follow the same
  // order. The first piece ends after \xC8 because a following "ab" would be taken for more hex
  // digits.
  const uint32_t id = OpenWith(std::string("\xFE\xFF\xFF\xFF\0\0\x80\x3F\xC8", 9) + std::string("ab\0", 3) +
                               std::string("\2\0\0\0cd", 6) + "ef\r\n");
  EXPECT_EQ(zyr::ReadInteger(id), -2);
  EXPECT_EQ(zyr::ReadFloat(id), 1.0f);
  EXPECT_EQ(zyr::ReadByte(id), 200);
  EXPECT_EQ(Take(zyr::ReadString(id)), "ab");
  EXPECT_EQ(Take(zyr::ReadPrefixedString(id)), "cd");
  // 18 of the 22 bytes are read at this point, so the line is still to come.
  EXPECT_EQ(zyr::IsFileAtEnd(id), 0);
  EXPECT_EQ(Take(zyr::ReadLine(id)), "ef");
  EXPECT_EQ(zyr::GetFilePos(id), 22);
  EXPECT_EQ(zyr::ReadInteger(id), 0);  // past the end
  EXPECT_EQ(zyr::IsFileAtEnd(id), 1);
  EXPECT_EQ(zyr::GetOpenFileSize(id), 22);
  zyr::CloseFile(id);
}

TEST_F(FileValues, LinesLoseCarriageReturnsAndLineFeedsAtBothEnds) {
  struct Case {
    std::string bytes;
    std::string line;
    int position;  // after the read
  };
  // The position counts every byte consumed, also those stripped: "\r\r x\r\n" gives " x" but
  // moves on by 6. The space is kept. "\n\nb" is an empty line that uses up just one line feed, so
  // the second one is left for the next read.
  const Case cases[] = {
      {"abc\r\nnext", "abc", 5},
      {"last line", "last line", 9},
      {"\r\r x\r\nnext", " x", 6},
      {"\n\nb", "", 1},
      {std::string(700, 'x') + "\ny", std::string(700, 'x'), 701},  // beyond the first chunks
  };
  for (const Case& c : cases) {
    const uint32_t id = OpenWith(c.bytes);
    EXPECT_EQ(Take(zyr::ReadLine(id)), c.line) << c.bytes;
    EXPECT_EQ(zyr::GetFilePos(id), c.position) << c.bytes;
    zyr::CloseFile(id);
  }
}

TEST_F(FileValues, TextEndsAtAZeroAndNonUtf8IsWindows1252) {
  zyr::cFile file;
  WriteWrite("text.dat", std::string("a\0b\n\xE9t\xE9\0", 9));
  ASSERT_TRUE(file.OpenToRead("text.dat"));
  zyr::ZYRString text;
  // The line is consumed up to its line feed, so "b" is skipped although the text ends at the
  // zero. The next read therefore starts at \xE9.
  EXPECT_EQ(file.ReadLine(text), 1);
  EXPECT_STREQ(text.GetStr(), "a");
  // The result counts bytes after conversion: three characters in the file become five bytes of
  // UTF-8.
  EXPECT_EQ(file.ReadString(text), 5);
  EXPECT_STREQ(text.GetStr(), "\xC3\xA9t\xC3\xA9");
}

// A damaged count must not make the reader ask for more memory than the file holds.
TEST_F(FileValues, PrefixedStringCountBeyondTheFileReadsWhatIsThere) {
  // Read low byte first, these are the largest unsigned count, the largest signed one and the
  // first beyond it. In each case the two bytes present are returned and the position ends at 4 +
  // 2 = 6.
  for (const char* count : {"\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80"}) {
    const uint32_t id = OpenWith(std::string(count, 4) + "ab");
    EXPECT_EQ(Take(zyr::ReadPrefixedString(id)), "ab");
    EXPECT_EQ(zyr::GetFilePos(id), 6);
    zyr::CloseFile(id);
  }
  // The literal becomes a string that ends at its zero, so the file holds a single byte of the
  // four a count needs.
  const uint32_t id = OpenWith("\x05\x00");  // the count itself is cut short
  EXPECT_EQ(Take(zyr::ReadPrefixedString(id)), "");
  zyr::CloseFile(id);
}

TEST_F(FileValues, ReadingAFileOpenedForWritingIsRefused) {
  zyr::cFile file;
  ASSERT_TRUE(file.OpenToWrite("w.dat"));
  zyr::ZYRString text;
  // An integer read has no spare value for failure and gives 0, while the line and data reads can
  // answer -1. Each of the three calls reports once.
  EXPECT_EQ(file.ReadInteger(), 0);
  EXPECT_EQ(file.ReadLine(text), -1);
  char buffer[4];
  EXPECT_EQ(file.ReadData(buffer, 4), -1);
  EXPECT_EQ(TakeReports(),
            "Cannot read from file opened for writing\n"
                               "Cannot read from file opened for writing\n"
                               "Cannot read from file opened for writing\n");
}

TEST_F(FileValues, WritingAFileOpenedForReadingLeavesItUnchanged) {
  WriteWrite("r.dat", "keep");
  zyr::cFile file;
  ASSERT_TRUE(file.OpenToRead("r.dat"));
  file.WriteInteger(7);
  file.WriteLine("x");
  // Closed before the comparison, so that a stray buffered write would have reached the file.
  file.Close();
  EXPECT_EQ(Read(WriteFolder() / "r.dat"), "keep");
  EXPECT_EQ(TakeReports(), "Cannot write to file opened for reading\nCannot write to file opened for reading\n");
}

TEST_F(FileValues, AClosedFileReadsNeutralValues) {
  zyr::cFile file;
  zyr::ZYRString text;
  char buffer[4];
  EXPECT_EQ(file.ReadInteger(), 0);
  // A closed file counts as being at its end, so a loop that reads until the end stops.
  EXPECT_TRUE(file.IsEOF());
  EXPECT_EQ(file.GetSize(), 0u);
  file.WriteInteger(1);  // silently nothing
  EXPECT_EQ(TakeReports(), "");
  // Unlike the integer read and write above, reading a text or a block from a closed file does
  // report.
  EXPECT_EQ(file.ReadString(text), -1);
  EXPECT_EQ(file.ReadData(buffer, 4), -1);
  EXPECT_EQ(TakeReports(),
            "Cannot read from file, file not open\ncFile::ReadData() cannot not read from file, file not open\n");
}

TEST_F(FileValues, UnknownIDsReportAndGiveNeutralResults) {
  EXPECT_EQ(zyr::IsFileAtEnd(4242), 1);  // so that a read loop over it ends
  EXPECT_EQ(zyr::ReadInteger(4242), 0);
  EXPECT_EQ(Take(zyr::ReadLine(4242)), "");
  zyr::WriteLine(4242, "x");
  // One line for each of the four calls, the end test and the write included.
  EXPECT_EQ(TakeReports(),
            "File 4242 does not exist\nFile 4242 does not exist\nFile 4242 does not exist\n"
            "File 4242 does not exist\n");
}

TEST_F(FileValues, ChosenIDsMustBeFreeAndAboveZero) {
  WriteWrite("a.txt", "a");
  zyr::OpenToRead(0u, "a.txt");
  // The first use of 7 succeeds without a report. From then on the number is taken for reading and
  // writing alike, since both kinds of open share one set of IDs.
  zyr::OpenToRead(7u, "a.txt");
  zyr::OpenToRead(7u, "a.txt");
  zyr::OpenToWrite(0u, "b.txt");
  zyr::OpenToWrite(7u, "b.txt");
  EXPECT_EQ(TakeReports(),
            "Failed to open file for reading, ID must be greater than 0\n"
            "Failed to open file for reading, File 7 already exists\n"
            "Failed to open file for writing, ID must be greater than 0\n"
            "Failed to open file for writing, File 7 already exists\n");
  EXPECT_EQ(zyr::IsFileOpen(7), 1);
  zyr::CloseFile(7);
  zyr::OpenToRead(8u, "missing.txt");  // a failed open registers nothing
  // Asking about an unknown ID gives 0 but also reports, which explains the second line below.
  EXPECT_EQ(zyr::IsFileOpen(8), 0);
  EXPECT_EQ(TakeReports(), "Could not find file missing.txt\nFile 8 does not exist\n");
}

TEST_F(FileValues, NullTextsAreReportedNotWritten) {
  const uint32_t id = zyr::OpenToWrite("n.txt");
  zyr::WriteLine(id, nullptr);
  zyr::WriteString(id, nullptr);
  zyr::WritePrefixedString(id, nullptr);
  zyr::CloseFile(id);
  // A null text differs from an empty one: WriteString with "" would leave a zero byte, while here
  // not even a count is written.
  EXPECT_EQ(Read(WriteFolder() / "n.txt"), "");
  EXPECT_EQ(TakeReports(),
            "Failed to write line, the string has not been assigned a value\n"
            "Failed to write string, the string has not been assigned a value\n"
            "Failed to write string, the string has not been assigned a value\n");
}

TEST_F(FileValues, AppendingKeepsWhatIsThere) {
  WriteWrite("log.txt", "one\r\n");
  // A second argument of 1 keeps the old content and writes after it.
  uint32_t id = zyr::OpenToWrite("log.txt", 1);
  zyr::WriteLine(id, "two");
  zyr::CloseFile(id);
  EXPECT_EQ(Read(WriteFolder() / "log.txt"), "one\r\ntwo\r\n");
  // With 0 the file is emptied by the open itself; nothing has to be written.
  id = zyr::OpenToWrite("log.txt", 0);
  zyr::CloseFile(id);
  EXPECT_EQ(Read(WriteFolder() / "log.txt"), "");
}

}  // namespace
