// Sound files: WAV files read chunk by chunk with their failure reports, Ogg Vorbis sounds
// decoded whole, saving as WAV, and the slot table's IDs.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

using zyr::cSoundMgr;
using zyrtest::Chunk;
using zyrtest::FmtBody;
using zyrtest::U16;
using zyrtest::U32;
using zyrtest::Wav;

// Checks what the sound manager keeps and reports when sounds are loaded from files or saved to
// them. Tests put input into the read folder, built from byte helpers or made with sox and oggenc,
// load it through cSoundMgr or the zyr commands, then compare the slot's bytes, its format and the
// report text. Taking the reports empties them, so a later comparison sees just the newer ones.
// The slots and the last issued ID carry over between the steps of a test, so the order of loads
// and deletions matters.
class SoundFiles : public zyrtest::Sounds {};

// Eight bytes make two frames of 16-bit stereo at 4 bytes a frame. None is zero, because a string
// built from a plain literal ends at the first zero byte.
const std::string kSamples = "\x01\x02\x03\x04\x05\x06\x07\x08";

struct WavCase {
  const char* name;
  std::string bytes;
  const char* failure;  // after "Could not add sound file a.wav"; null when the file loads
  std::string data;     // the samples read when it loads
};

TEST_F(SoundFiles, WavFilesAreReadChunkByChunk) {
  const std::string fmt = Chunk("fmt ", FmtBody(2, 22050, 16));
  // The sizes steer the reader's position. Chunk pads the 3-byte LIST body to 4, so a reader that
  // skips 3 misses "fmt " by one byte. A data chunk claiming 1000 bytes with 8 left loads those 8.
  // A size of 0xFFFFFFF0 must end the search, although adding it to a 32-bit position would wrap
  // backwards. In the 4-bit mono case the block align is 1 * 4 / 8 = 0.
  const WavCase cases[] = {
      {"plain", Wav(fmt + Chunk("data", kSamples)), nullptr, kSamples},
      {"odd LIST chunk first", Wav(Chunk("LIST", "abc") + fmt + Chunk("data", kSamples)), nullptr, kSamples},
      {"fmt of 18 bytes", Wav(Chunk("fmt ", FmtBody(2, 22050, 16) + U16(0)) + Chunk("data", kSamples)), nullptr,
       kSamples},
      {"chunk between fmt and data", Wav(fmt + Chunk("fact", "abcde") + Chunk("data", kSamples)), nullptr, kSamples},
      {"data claims more than the file", Wav(fmt + "data" + U32(1000) + kSamples), nullptr, kSamples},
      {"empty file", "", " - Not a RIFF file", ""},
      {"not RIFF", "RIFX" + U32(4) + "WAVE", " - Not a RIFF file", ""},
      {"not WAVE", "RIFF" + U32(4) + "AVI ", " - Not a WAVE file", ""},
      {"no fmt", Wav(Chunk("data", kSamples)), " - Unrecognised sub chunk data format, expected 'fmt '", ""},
      {"fmt of 14 bytes", Wav(Chunk("fmt ", FmtBody(2, 22050, 16).substr(0, 14)) + Chunk("data", kSamples)),
       " - sub chunk size too small", ""},
      {"no data", Wav(fmt + Chunk("LIST", "ab")), " - Could not find 'data' header", ""},
      {"chunk size past the end", Wav(fmt + "LIST" + U32(0xFFFFFFF0)), " - Could not find 'data' header", ""},
      {"4-bit mono", Wav(Chunk("fmt ", FmtBody(1, 8000, 4)) + Chunk("data", kSamples)),
       " - sample frames must hold at least 8 bits", ""},
  };
  for (const WavCase& c : cases) {
    WriteRead("a.wav", c.bytes);
    cSoundMgr::AddFileWithID(7, "a.wav");
    EXPECT_EQ(TakeReports(), c.failure ? std::string("Could not add sound file a.wav") + c.failure + "\n" : "")
        << c.name;
    EXPECT_EQ(cSoundMgr::Exists(7), c.failure ? 0 : 1) << c.name;
    if (!c.failure) {
      EXPECT_EQ(Data(7), c.data) << c.name;
    }
    // Slot 7 serves all the cases, and adding to a taken ID is refused, so it is emptied before
    // the next one. After a failed load it is empty already and this does nothing.
    cSoundMgr::DeleteFile(7);
  }
}

TEST_F(SoundFiles, WavMadeBySoxKeepsItsFormatAndSamples) {
  // 0.1 s at 22050 Hz is 2205 frames, or 8820 bytes at 4 a frame; 0.05 s at 8000 Hz is 400
  // one-byte frames.
  ASSERT_TRUE(zyrtest::Shell(ReadFolder(), "sox -n -b 16 -r 22050 -c 2 tone.wav synth 0.1 sine 440"));
  ASSERT_TRUE(zyrtest::Shell(ReadFolder(), "sox -n -b 8 -e unsigned -r 8000 -c 1 low.wav synth 0.05 square 200"));
  const std::string tone = Read(ReadFolder() / "tone.wav");
  const std::string low = Read(ReadFolder() / "low.wav");

  EXPECT_EQ(zyr::LoadSound("tone.wav"), 1u);
  EXPECT_EQ(zyr::LoadSound("low.wav"), 2u);
  EXPECT_EQ(TakeReports(), "");
  struct Expected {
    uint32_t id, channels, rate, bits, dataSize;
    const std::string& file;
  };
  for (const Expected& e : {Expected{1, 2, 22050, 16, 2205 * 4, tone}, Expected{2, 1, 8000, 8, 400, low}}) {
    const zyr::cSoundFile* sound = cSoundMgr::GetFile(e.id);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_fmt.wFormatTag, 1);
    EXPECT_EQ(sound->m_fmt.nChannels, e.channels);
    EXPECT_EQ(sound->m_fmt.nSamplesPerSec, e.rate);
    EXPECT_EQ(sound->m_fmt.wBitsPerSample, e.bits);
    EXPECT_EQ(sound->m_fmt.nBlockAlign, e.channels * e.bits / 8);
    EXPECT_EQ(sound->m_uDataSize, e.dataSize);
    EXPECT_EQ(Data(e.id), e.file.substr(e.file.size() - e.dataSize)) << "the data chunk ends the file";
  }
}

TEST_F(SoundFiles, LoadFailuresAndPathsAreReported) {
  WriteRead("sub/b.wav", Wav(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", "ab")));
  // The backslash becomes a slash in the stored name and in the reports alike.
  cSoundMgr::AddFileWithID(3, "sub\\b.wav");
  EXPECT_EQ(cSoundMgr::GetFile(3)->m_sFile.GetStr(), std::string("sub/b.wav"));
  EXPECT_EQ(TakeReports(), "");

  // Slot 3 still holds the sound added above, which makes the third case a taken ID. IDs 0 and 300
  // lie just outside the range. A missing file gives two lines, one from the file lookup and one
  // from the sound manager.
  const struct {
    uint32_t id;
    const char* file;
    std::string report;
  } cases[] = {
      {0, "sub/b.wav", "Could not add sound file sub/b.wav - ID must be between 1 and 299\n"},
      {300, "sub/b.wav", "Could not add sound file sub/b.wav - ID must be between 1 and 299\n"},
      {3, "sub\\b.wav", "Could not add sound file sub/b.wav - ID 3 already taken\n"},
      {4, "missing.wav", "Could not find file missing.wav\nCould not add sound file missing.wav - Could not load file\n"},
  };
  for (const auto& c : cases) {
    cSoundMgr::AddFileWithID(c.id, c.file);
    EXPECT_EQ(TakeReports(), c.report) << c.id;
  }
  EXPECT_EQ(cSoundMgr::Exists(4), 0);
}

TEST_F(SoundFiles, OggSoundsDecodeToTheSamePcmAsOggdec) {
  const auto folder = ReadFolder();
  // With -R oggdec writes samples without a header, so its output can be compared byte for byte
  // with the slot.
  ASSERT_TRUE(zyrtest::Shell(folder, "sox -n -b 16 -r 44100 -c 2 s.wav synth 0.7 sine 300 sine 500 && "
                                   "oggenc -Q -o stereo.ogg s.wav && oggdec -Q -R -o stereo.raw stereo.ogg"));
  ASSERT_TRUE(zyrtest::Shell(folder, "sox -n -b 16 -r 22050 -c 1 m.wav synth 0.3 sine 300 && "
                                   "oggenc -Q -o mono.ogg m.wav && oggdec -Q -R -o mono.raw mono.ogg"));
  EXPECT_EQ(zyr::LoadSoundOGG("stereo.ogg"), 1u);
  zyr::LoadSoundOGG(9, "mono.ogg");
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(Data(1), Read(folder / "stereo.raw"));
  EXPECT_EQ(Data(9), Read(folder / "mono.raw"));
  const winapi::WAVEFORMATEX& mono = cSoundMgr::GetFile(9)->m_fmt;
  EXPECT_EQ(mono.wFormatTag, 1);
  EXPECT_EQ(mono.nChannels, 1);
  EXPECT_EQ(mono.nSamplesPerSec, 22050u);
  EXPECT_EQ(mono.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(mono.nBlockAlign, 2);
  EXPECT_EQ(mono.wBitsPerSample, 16);

  zyr::SaveSound(9, "mono.wav");
  const std::string saved = Read(WriteFolder() / "mono.wav");
  // Offset 20 skips RIFF, the size and WAVE (12 bytes) and the fmt chunk's ID and size (8); the
  // next 16 bytes are the format body.
  EXPECT_EQ(saved.substr(20, 16), FmtBody(1, 22050, 16)) << "saved as 16-bit PCM";
}

TEST_F(SoundFiles, OggFailuresAreReported) {
  WriteRead("text.ogg", "not an ogg stream at all");
  zyr::LoadSoundOGG(5, "text.ogg");
  zyr::LoadSoundOGG(6, "sub\\none.ogg");
  // text.ogg could not be decoded anyway, yet the expected report names just the ID: the range is
  // checked before the stream is read.
  zyr::LoadSoundOGG(300, "text.ogg");
  EXPECT_EQ(TakeReports(),
            "Failed to read OGG file: text.ogg\n"
            "Could not find file sub/none.ogg\nFailed to open OGG file: sub/none.ogg\n"
            "Could not add OGG sound file text.ogg - ID must be between 1 and 299\n");
  EXPECT_EQ(cSoundMgr::Exists(5) + cSoundMgr::Exists(6), 0);
}

// Found by fuzzing: a stream of headers alone copied its samples from no block at all.
TEST_F(SoundFiles, AnOggStreamWithoutSamplesIsAnEmptySound) {
  WriteRead("empty.wav", Wav(Chunk("fmt ", FmtBody(1, 22050, 16)) + Chunk("data", "")));
  ASSERT_TRUE(zyrtest::Shell(ReadFolder(), "oggenc -Q -o empty.ogg empty.wav"));
  zyr::LoadSoundOGG(2, "empty.ogg");
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(Data(2), "");
  EXPECT_EQ(cSoundMgr::GetFile(2)->m_fmt.nSamplesPerSec, 22050u);
}

TEST_F(SoundFiles, SavedWavHoldsTheFormatAndEveryByte) {
  std::string samples;
  // 7 shares no factor with 256, so the samples run through all 256 byte values, zero included.
  for (int i = 0; i < 1000; ++i) samples += char(i * 7);
  const std::string header = U16(1) + U16(16) + U32(11025) + U32(500);
  zyr::CreateMemblock(1, uint32_t(header.size() + samples.size()));
  std::memcpy(zyr::GetMemblockPtr(1), (header + samples).data(), header.size() + samples.size());
  zyr::CreateSoundFromMemblock(4, 1);
  // The memblock goes before the save, so the sound must hold its own copy of the samples.
  zyr::DeleteMemblock(1);

  zyr::SaveSound(4, "out\\s.wav");
  const std::string saved = Read(WriteFolder() / "out" / "s.wav");
  EXPECT_EQ(saved.size(), 1044u);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 8 + 16 for fmt and 8 + 1000 for data
  // make 1036, in a file of 1044.
  EXPECT_EQ(saved, "RIFF" + U32(1036) + "WAVEfmt " + U32(16) + FmtBody(1, 11025, 16) + "data" + U32(1000) + samples);
  zyr::LoadSound(5, "out/s.wav");
  EXPECT_EQ(Data(5), samples);

  zyr::SaveSound(0, "x.wav");
  zyr::SaveSound(6, "x.wav");
  EXPECT_EQ(TakeReports(),
            "Could not save sound file x.wav - ID must be between 1 and 299\n"
            "Could not save sound file x.wav - ID 6 does not exist\n");
}

TEST_F(SoundFiles, FreeIDsWalkOnFromTheLastIssuedAndWrap) {
  WriteRead("a.wav", Wav(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", "ab")));
  EXPECT_EQ(zyr::LoadSound("a.wav"), 1u);
  EXPECT_EQ(zyr::LoadSound("a.wav"), 2u);
  EXPECT_EQ(zyr::LoadSound("a.wav"), 3u);
  zyr::DeleteSound(3);
  EXPECT_EQ(zyr::LoadSound("a.wav"), 4u) << "the walk goes on from the last issued ID";
  EXPECT_EQ(zyr::LoadSound("missing.wav"), 5u) << "the ID is returned although the load fails";
  EXPECT_EQ(cSoundMgr::Exists(5), 0);
  // Fills 6 to 299 and leaves two slots empty: 3, which was deleted, and 5, whose load failed.
  for (uint32_t id = 6; id <= 299; ++id) zyr::LoadSound(id, "a.wav");
  EXPECT_EQ(zyr::LoadSound("a.wav"), 3u) << "wraps from 299 to the first empty slot";
  EXPECT_EQ(zyr::LoadSound("a.wav"), 5u);
  // Drops the lines about missing.wav, so the last comparison sees the full table's report alone.
  TakeReports();
  EXPECT_EQ(zyr::LoadSound("a.wav"), 0u);
  EXPECT_EQ(TakeReports(), "Could not add sound file a.wav - No free ID found\n");
}

// The walk once ended on the last issued ID without looking at it, so its slot, once emptied,
// stayed out of reach while every other slot was taken.
TEST_F(SoundFiles, TheLastIssuedSlotIsFoundAgainAfterItsDeletion) {
  WriteRead("a.wav", Wav(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", "ab")));
  // Leaves slot 1 as the single empty one. Once issued and deleted, it is found again if the walk
  // goes full circle and tests its starting slot last.
  for (uint32_t id = 2; id <= 299; ++id) zyr::LoadSound(id, "a.wav");
  EXPECT_EQ(zyr::LoadSound("a.wav"), 1u);
  zyr::DeleteSound(1);
  EXPECT_EQ(zyr::LoadSound("a.wav"), 1u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SoundFiles, DeletingChecksTheIDAndZeroDeletesAll) {
  WriteRead("a.wav", Wav(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", "ab")));
  zyr::LoadSound(1, "a.wav");
  // 299 is the last slot, so deleting with ID 0 has to run to the very end of the table.
  zyr::LoadSound(299, "a.wav");
  zyr::DeleteSound(300);
  EXPECT_EQ(TakeReports(), "Could not delete sound file 300 - ID must be between 1 and 299\n");
  EXPECT_EQ(zyr::GetSoundExists(1) + zyr::GetSoundExists(299), 2);
  zyr::DeleteSound(5);  // an empty slot is no error
  zyr::DeleteSound(0);
  EXPECT_EQ(zyr::GetSoundExists(1) + zyr::GetSoundExists(299), 0);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::GetSoundExists(300), 0);
  EXPECT_EQ(TakeReports(), "") << "the exists query never reports";
}

}  // namespace
