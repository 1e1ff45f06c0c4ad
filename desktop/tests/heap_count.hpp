#pragma once

#include <cstddef>

namespace korvane::test_heap {

// The bytes held by C++ allocations (new) of every thread of the test program right now. The
// allocator's own figures either see one arena only or count what threads keep in their caches.
size_t heapBytesInUse();

}  // namespace korvane::test_heap
