// A zeroed array of plain values on pages of its own (platform/page_block.h),
// for the diff's large working arrays. A std::vector of the same size would
// first write zeros over memory the system hands out zeroed, and take one
// page fault per 4 KB while doing so: on a small file that costs more than
// the comparison itself.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/page_block.h"

namespace mw::delta {

template <class T>
class PageArray {
  static_assert(std::is_trivial_v<T>, "all-zero bytes must be a valid value");

 public:
  PageArray() = default;
  explicit PageArray(std::size_t size)
      : pages_(std::make_unique<platform::PageBlock>(Bytes(size))),
        data_(reinterpret_cast<T*>(pages_->Data())),
        size_(size) {}

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  static std::size_t Bytes(std::size_t size) {
    if (size > ~std::size_t{0} / sizeof(T)) throw std::bad_alloc();
    return size * sizeof(T);
  }

  std::unique_ptr<platform::PageBlock> pages_;
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace mw::delta
