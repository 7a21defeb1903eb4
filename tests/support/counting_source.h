// Bytes in memory read as an input file, counting the reads that reach them,
// so that a test of a layered file sees which blocks a read really fetched.
#pragma once

#include "files/input/mem_file.h"

namespace vestamar::test {

class CountingSource : public input::MemFile<util::op::Noop> {
 public:
  using MemFile::MemFile;
  int reads = 0;

 protected:
  void rawRead(void* dest, io::offset_t bytes) override {
    ++reads;
    MemFile::rawRead(dest, bytes);
  }
};

}  // namespace vestamar::test
