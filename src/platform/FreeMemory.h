// Giving memory the program has freed back to the system.
#pragma once

namespace kkm {

// Returns the free memory the allocator still holds to the system, where
// the allocator keeps it otherwise (glibc keeps what lies between blocks in
// use). After a large piece of work (a workbook of a million records) the
// window calls it, so that the next run does not stand on top of what the
// last one left scattered. Does nothing elsewhere.
void ReleaseFreeMemory() noexcept;

}  // namespace kkm
