#include <sys/mman.h>

#include <new>

#include "platform/page_block.h"

namespace mw::platform {

namespace {
#ifdef MAP_POPULATE
constexpr int kMapAtOnce = MAP_POPULATE;
#else
constexpr int kMapAtOnce = 0;
#endif
}  // namespace

PageBlock::PageBlock(std::size_t size) : size_(size) {
  void* pages = ::mmap(nullptr, size == 0 ? 1 : size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | kMapAtOnce, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<std::uint8_t*>(pages);
}

PageBlock::~PageBlock() { ::munmap(data_, size_ == 0 ? 1 : size_); }

}  // namespace mw::platform
