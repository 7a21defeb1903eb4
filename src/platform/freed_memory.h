// Gives the heap's freed pages back to the system. The C library keeps what
// the program frees for its next allocations: after a window and the
// resources it held go, most of that memory stays the process's until
// something asks for it back.
#pragma once

namespace platform {

// Returns every whole free page of the heap to the system (the pages stay
// the process's address space and come back on use). Takes a few
// milliseconds over a large heap: call it after work that freed much, not
// per free. Does nothing where the C library cannot.
void giveBackFreedMemory();

}  // namespace platform
