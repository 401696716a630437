#include <gtest/gtest.h>

#include <string>

#include "core/delta/common/crc32.h"
#include "core/delta/common/sha256.h"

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
      Sha256 sha;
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

}  // namespace
}  // namespace mw::delta
