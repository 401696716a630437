/*
 * Computes SHA-256 over input fed in pieces. Update gathers bytes into 64-byte blocks, keeping a
 * partial block in pending_ between calls, and passes each full block to Compress or, when
 * accelerated_ is set, whole runs of blocks to the instruction-based routine. Both paths work on
 * the same state_, so they can alternate within one message. Finish pushes padding and length
 * through Update and must be the last call.
 */
#include "core/delta/common/sha256.h"

#include <algorithm>
#include <cstring>

#include "core/delta/common/sha256_constants.h"
#include "core/delta/common/sha256_instructions.h"

namespace mw::delta {
namespace {

// Callers pass shift counts from 2 to 25, so neither shift reaches 32.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

// The state starts from the standard SHA-256 initial hash values; acceleration needs both the
// request and processor support.
Sha256::Sha256(bool useShaInstructions)
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      accelerated_(useShaInstructions && HasShaInstructions()) {}

void Sha256::Compress(const std::uint8_t* block) {
  if (accelerated_) {
    CompressWithShaInstructions(state_, block, 1);
    return;
  }
  // The 16 message words are read big-endian, then the schedule extends them to 64.
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    const std::uint32_t choose = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choose + kSha256RoundConstants[i] + w[i];
    const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the working variables back into the state chains this block to the next.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

void Sha256::Update(const void* data, std::size_t size) {
  auto bytes = static_cast<const std::uint8_t*>(data);
  totalBytes_ += size;
  // A partial block is topped up first; if this input cannot fill it, the bytes wait for the next
  // call.
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(size, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes, take);
    pendingSize_ += take;
    bytes += take;
    size -= take;
    if (pendingSize_ < pending_.size()) return;
    Compress(pending_.data());
    pendingSize_ = 0;
  }
  if (accelerated_ && size >= 64) {
    CompressWithShaInstructions(state_, bytes, size / 64);
    bytes += size / 64 * 64;
    size %= 64;
  }
  for (; size >= 64; bytes += 64, size -= 64) Compress(bytes);
  if (size > 0) std::memcpy(pending_.data(), bytes, size);
  pendingSize_ = size;
}

Sha256Digest Sha256::Finish() {
  // Taken before the padding goes through Update, which adds to totalBytes_.
  const std::uint64_t bitLength = totalBytes_ * 8;
  std::uint8_t padding[72] = {0x80};
  // Pads to 56 mod 64 so the 8 length bytes complete a block: 10 pending gives 46 bytes, while 60
  // pending gives 60 bytes, which spill into a second block.
  const std::size_t padSize = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
  Update(padding, padSize);
  std::uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = std::uint8_t(bitLength >> (56 - 8 * i));
  Update(length, 8);
  Sha256Digest digest;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(state_[i] >> (24 - 8 * j));
  }
  return digest;
}

Sha256Digest Sha256::Of(std::string_view data) {
  Sha256 hash;
  hash.Update(data.data(), data.size());
  return hash.Finish();
}

}  // namespace mw::delta
