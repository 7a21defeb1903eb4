// Ownership policies for classes that may or may not own a block of memory.
#pragma once

namespace util::op {

// Borrowed memory: nothing to do.
struct Noop {
  template <typename T>
  void operator()(T*) const {}
};

// Memory made with array new.
struct DeleteArray {
  template <typename T>
  void operator()(T* p) const {
    delete[] p;
  }
};

}  // namespace util::op
