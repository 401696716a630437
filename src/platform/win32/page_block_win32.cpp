/*
 * Backs a PageBlock with committed read-write pages, throwing std::bad_alloc on failure and
 * releasing the whole region when destroyed.
 */
#include <windows.h>

#include <new>

#include "platform/page_block.h"

namespace mw::platform {

PageBlock::PageBlock(std::size_t size) : size_(size) {
  void* pages =
      VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!pages) throw std::bad_alloc();
  data_ = static_cast<std::uint8_t*>(pages);
}

PageBlock::~PageBlock() { VirtualFree(data_, 0, MEM_RELEASE); }

}  // namespace mw::platform
