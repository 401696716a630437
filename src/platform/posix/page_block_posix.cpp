#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/page_block.h"

namespace mw::platform {

namespace {
#ifdef MAP_POPULATE
constexpr int kMapAtOnce = MAP_POPULATE;
#else
constexpr int kMapAtOnce = 0;
#endif

// Blocks of at least one huge page go on huge pages where the system offers
// them: the decoder's models and output ring are touched all over, and with
// small pages the first touch of each page costs as much as the whole
// decoding of a small file, above all in virtual machines.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool OnHugePages(std::size_t size) {
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
  return size >= kHugePage;
#else
  (void)size;
  return false;
#endif
}

// What is mapped for a block of `size` bytes: whole huge pages for a large one.
std::size_t MappedLength(std::size_t size) {
  if (size == 0) return 1;
  return OnHugePages(size) ? (size + kHugePage - 1) / kHugePage * kHugePage : size;
}

void* MapAligned(std::size_t length) {
  // Mapped with a huge page to spare, then cut to a range that starts on one.
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t tail = start + length + kHugePage - (aligned + length);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* pages = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
  // Advice only: without huge pages the block is still mapped at once.
  ::madvise(pages, length, MADV_HUGEPAGE);
  if (::madvise(pages, length, MADV_POPULATE_WRITE) != 0) {
    auto* bytes = static_cast<volatile std::uint8_t*>(pages);
    for (std::size_t at = 0; at < length; at += 4096) bytes[at] = 0;
  }
#endif
  return pages;
}
}  // namespace

PageBlock::PageBlock(std::size_t size) : size_(size) {
  if (size > ~std::size_t{0} / 2) throw std::bad_alloc();  // no room to round it up
  const std::size_t length = MappedLength(size);
  void* pages = OnHugePages(size) ? MapAligned(length)
                                  : ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS | kMapAtOnce, -1, 0);
  if (pages == nullptr || pages == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<std::uint8_t*>(pages);
}

PageBlock::~PageBlock() { ::munmap(data_, MappedLength(size_)); }

}  // namespace mw::platform
