// The memory seam: large working buffers taken from the system in whole
// pages, zeroed. Where the system allows (Linux), every page is mapped at
// once: first touching a page one fault at a time costs far more, above all
// in virtual machines. Windows commits the pages with VirtualAlloc.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mw::platform {

class PageBlock {
 public:
  // Throws std::bad_alloc when the system has no room.
  explicit PageBlock(std::size_t size);
  ~PageBlock();
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;

  std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace mw::platform
