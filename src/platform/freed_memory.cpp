#include "platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void giveBackFreedMemory() {
#if defined(__GLIBC__)
  // Not only the heap's top: malloc_trim also releases the free pages
  // between blocks still in use, which is where a closed window's were.
  malloc_trim(0);
#endif
}

}  // namespace platform
