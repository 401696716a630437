#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/delta/common/crc32.h"
#include "core/delta/common/sha256.h"
#include "core/delta/common/sha256_instructions.h"

namespace mw::delta {
namespace {

std::string Hex(const Sha256Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

struct HashCase {
  std::string input;
  const char* sha256;
  std::uint32_t crc32;
};

// Published SHA-256 vectors (FIPS 180-4 examples) and CRC-32 values from an
// independent implementation (Python's zlib.crc32).
const HashCase kHashCases[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 0x00000000},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 0x352441C2},
    {"123456789", "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225", 0xCBF43926},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", 0x171A3F5F},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
     0xDC25BFBC},
};

TEST(DeltaChecksumTest, KnownVectorsInOnePiece) {
  for (const HashCase& c : kHashCases) {
    SCOPED_TRACE(c.input.substr(0, 20));
    EXPECT_EQ(Hex(Sha256::Of(c.input)), c.sha256);
    EXPECT_EQ(Crc32::Of(c.input), c.crc32);
  }
}

TEST(DeltaChecksumTest, PiecesOfEverySizeGiveTheSameValue) {
  // Piece sizes around the 64-byte block and the 4-byte step of the CRC.
  for (const HashCase& c : kHashCases) {
    for (std::size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 4096}) {
      SCOPED_TRACE(piece);
      // Odd piece sizes take the plain rounds, even ones the processor's
      // instructions where it has them.
      Sha256 sha(piece % 2 == 0);
      Crc32 crc;
      for (std::size_t at = 0; at < c.input.size(); at += piece) {
        const std::string part = c.input.substr(at, piece);
        sha.Update(part.data(), part.size());
        crc.Update(part.data(), part.size());
      }
      EXPECT_EQ(Hex(sha.Finish()), c.sha256);
      EXPECT_EQ(crc.Value(), c.crc32);
    }
  }
}

// The processor's SHA instructions, where present, on the one padded block
// of "abc" and on two blocks at once, against the published digests.
TEST(DeltaChecksumTest, ShaInstructionsGiveThePublishedDigests) {
  if (!HasShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
  const std::array<std::uint32_t, 8> initial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto padded = [](const std::string& message, std::size_t blocks) {
    std::string bytes = message + '\x80';
    bytes.resize(blocks * 64 - 8, '\0');
    const std::uint64_t bits = message.size() * 8;
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(bits >> shift);
    return bytes;
  };
  const auto words = [](const std::array<std::uint32_t, 8>& state) {
    std::string text;
    char piece[9];
    for (std::uint32_t word : state) {
      std::snprintf(piece, sizeof(piece), "%08x", word);
      text += piece;
    }
    return text;
  };
  std::array<std::uint32_t, 8> state = initial;
  const std::string abc = padded("abc", 1);
  CompressWithShaInstructions(state, reinterpret_cast<const std::uint8_t*>(abc.data()), 1);
  EXPECT_EQ(words(state), kHashCases[1].sha256);

  state = initial;
  const std::string twoBlocks = padded(kHashCases[3].input, 2);
  CompressWithShaInstructions(state, reinterpret_cast<const std::uint8_t*>(twoBlocks.data()), 2);
  EXPECT_EQ(words(state), kHashCases[3].sha256);
}

}  // namespace
}  // namespace mw::delta
