// SHA-256 (FIPS 180-4), fed in pieces of any size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::delta {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  // With `useShaInstructions` false the rounds are computed in plain code
  // even where the processor has SHA instructions (for tests of that code).
  explicit Sha256(bool useShaInstructions = true);
  void Update(const void* data, std::size_t size);
  // Ends the message and returns its digest; the object must not be fed after.
  Sha256Digest Finish();

  static Sha256Digest Of(std::string_view data);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
  bool accelerated_;
};

}  // namespace mw::delta
