// Sounds and memblocks: the 12-byte header and the samples both ways, the header checks of the
// command, and replacing the samples of a sound in use.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

using zyr::cSoundMgr;
using zyrtest::U16;
using zyrtest::U32;

// Checks sounds built from memblocks and memblocks built from sounds. A block starts with 12
// header bytes, channels and bits in 2 bytes apiece, then rate and frame count in 4 apiece, and
// the samples follow. Tests write such a block, run the command and compare the reports, the
// sound's slot or the bytes of a block made in return. Memblocks have IDs of their own, apart from
// the sounds, and the tests free both.
class SoundMemblocks : public zyrtest::Sounds {
 protected:
  // Sounds::TearDown deletes the sounds but no memblocks, so IDs 1 and 2 and the engine's own
  // choice go here. issued_ is still 0 in tests that do not set it.
  void TearDown() override {
    for (uint32_t id : {1u, 2u, issued_}) zyr::DeleteMemblock(id);
    Sounds::TearDown();
  }

  static uint32_t Memblock(uint32_t id, const std::string& bytes) {
    zyr::CreateMemblock(id, uint32_t(bytes.size()));
    std::memcpy(zyr::GetMemblockPtr(id), bytes.data(), bytes.size());
    return id;
  }
  static std::string Bytes(uint32_t id) {
    return std::string(reinterpret_cast<const char*>(zyr::GetMemblockPtr(id)), zyr::GetMemblockSize(id));
  }
  static std::string Header(uint32_t channels, uint32_t bits, uint32_t rate, uint32_t frames) {
    return U16(channels) + U16(bits) + U32(rate) + U32(frames);
  }

  uint32_t issued_ = 0;  // an ID the engine chose
};

TEST_F(SoundMemblocks, SoundAndMemblockRoundTrip) {
  const std::string samples(400, '\x5A');
  Memblock(1, Header(2, 16, 44100, 100) + samples);
  EXPECT_EQ(zyr::CreateSoundFromMemblock(1), 1u);
  const zyr::cSoundFile* sound = cSoundMgr::GetFile(1);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->m_uDataSize, 400u);
  EXPECT_EQ(sound->m_sFile.GetStr(), std::string("Memblock"));
  EXPECT_EQ(sound->m_fmt.nBlockAlign, 4);
  EXPECT_EQ(sound->m_fmt.nAvgBytesPerSec, 176400u);

  // Kept in issued_ in the same step, so TearDown removes the block even when a check below fails.
  const uint32_t copy = issued_ = zyr::CreateMemblockFromSound(1);
  EXPECT_GT(copy, 100000u);  // issued above the IDs chosen by hand
  // The header matches as well as the samples, so the frame count came back as 400 / 4 = 100.
  EXPECT_EQ(Bytes(copy), Bytes(1));
  zyr::CreateMemblockFromSound(2, 1);
  EXPECT_EQ(Bytes(2), Bytes(1));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SoundMemblocks, TheCommandChecksTheHeaderInOrder) {
  // Headers with several faults show the order: 3 channels, 12 bits and rate 0 report the channels
  // alone. 0x80000000 is negative as a signed 32-bit number, hence not positive. 101 frames of 4
  // bytes need 404 bytes, but 400 follow the header.
  const struct {
    std::string header;
    const char* report;
  } cases[] = {
      {Header(0, 16, 44100, 1), "Failed to create sound 5 from memblock 1, channels must be equal to 1 or 2\n"},
      {Header(3, 16, 44100, 1), "Failed to create sound 5 from memblock 1, channels must be equal to 1 or 2\n"},
      {Header(3, 12, 0, 1), "Failed to create sound 5 from memblock 1, channels must be equal to 1 or 2\n"},
      {Header(1, 12, 0, 1), "Failed to create sound 5 from memblock 1, BitsPerSample must be equal to 8 or 16\n"},
      {Header(1, 8, 0, 1), "Failed to create sound 5 from memblock 1, SamplesPerSecond must be positive\n"},
      {Header(1, 8, 0x80000000, 1), "Failed to create sound 5 from memblock 1, SamplesPerSecond must be positive\n"},
      {Header(2, 16, 8000, 101), "Could not add sound file from memblock - not enough data\n"},
      {"\x01\x00\x10", "Failed to create sound 5 from memblock 1, channels must be equal to 1 or 2\n"},
  };
  for (const auto& c : cases) {
    Memblock(1, c.header.size() < 12 ? c.header : c.header + std::string(400, '\0'));
    zyr::CreateSoundFromMemblock(5, 1);
    EXPECT_EQ(TakeReports(), c.report);
    EXPECT_EQ(zyr::GetSoundExists(5), 0);
    zyr::DeleteMemblock(1);
  }
  zyr::CreateSoundFromMemblock(5, 1);
  EXPECT_EQ(TakeReports(), "Failed to create sound 5 from memblock 1, memblock does not exist\n");
  Memblock(1, Header(0, 16, 44100, 1));
  EXPECT_EQ(zyr::CreateSoundFromMemblock(1), 1u) << "the free-ID form returns its ID whatever happened";
  // The header is checked before the ID, so this block reports its channels although 300 is out of
  // range. The good block after it gets as far as the ID, which gives two lines.
  zyr::CreateSoundFromMemblock(300, 1);
  Memblock(2, Header(1, 16, 8000, 1) + "ab");
  zyr::CreateSoundFromMemblock(300, 2);
  EXPECT_EQ(TakeReports(),
            "Failed to create sound 1 from memblock 1, channels must be equal to 1 or 2\n"
            "Failed to create sound 300 from memblock 1, channels must be equal to 1 or 2\n"
            "Could not get sound file  - ID must be between 1 and 299\n"
            "Could not add sound file from memblock - ID must be between 1 and 299\n");
}

TEST_F(SoundMemblocks, MemblockFromSoundReportsItsFailures) {
  Memblock(1, "x");
  // Memblock 1 exists and sound 3 does not; the report shows that the memblock is checked first.
  zyr::CreateMemblockFromSound(1, 3);
  zyr::CreateMemblockFromSound(2, 3);
  EXPECT_EQ(TakeReports(),
            "Failed to create memblock 1 from sound 3, memblock already exists\n"
            "Failed to create memblock 2 from sound file 3, sound does not exist\n");
  EXPECT_EQ(zyr::GetMemblockExists(2), 0);
}

// Replacing the samples freed the block that playing voices were reading.
TEST_F(SoundMemblocks, ReplacingSamplesStopsTheSoundsInstancesFirst) {
  Memblock(1, Header(1, 16, 44100, 4) + std::string(8, '\x10'));
  zyr::CreateSoundFromMemblock(3, 1);
  // Loop count 1 repeats without end, so the instance cannot have run out by itself when it is
  // found stopped below.
  const uint32_t instance = zyr::PlaySound(3, 100, 1);
  ASSERT_NE(instance, 0u);
  Memblock(2, Header(2, 8, 22050, 3) + "abcdef");
  zyr::CreateSoundFromMemblock(3, 2);
  EXPECT_EQ(zyr::GetSoundInstancePlaying(instance), 0);
  EXPECT_EQ(zyr::GetSoundInstances(3), 0u);
  EXPECT_EQ(Data(3), "abcdef");
  EXPECT_EQ(cSoundMgr::GetFile(3)->m_fmt.nSamplesPerSec, 22050u);
  EXPECT_EQ(cSoundMgr::GetFile(3)->m_sFile.GetStr(), std::string("Memblock"));

  zyr::DeleteMemblock(1);
  // 100 frames of 4 bytes need 400 bytes and 12 are given. The update is refused as a whole, and
  // the sound keeps its earlier samples.
  Memblock(1, Header(2, 16, 8000, 100) + std::string(12, '\0'));
  zyr::CreateSoundFromMemblock(3, 1);
  EXPECT_EQ(TakeReports(), "Could not update sound file 3 from memblock 1 - not enough data\n");
  EXPECT_EQ(Data(3), "abcdef");
}

}  // namespace
