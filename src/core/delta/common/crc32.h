// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320, initial and
// final value 0xFFFFFFFF), fed in pieces of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::delta {

class Crc32 {
 public:
  void Update(const void* data, std::size_t size);
  std::uint32_t Value() const { return ~register_; }

  static std::uint32_t Of(std::string_view data);

 private:
  std::uint32_t register_ = 0xFFFFFFFFu;
};

}  // namespace mw::delta
