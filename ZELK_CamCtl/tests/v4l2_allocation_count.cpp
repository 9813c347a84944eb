// The test program's operator new and delete: malloc and free, counting the
// large allocations. Alone in this file, so no caller sees the pair inlined.
#include "v4l2_allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> gCountFrom{0};
std::atomic<int> gCounted{0};

}  // namespace

void* operator new(size_t size) {
    const size_t from = gCountFrom.load();
    if (from != 0 && size >= from) gCounted.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace camtest {

void countAllocationsFrom(size_t bytes) {
    gCounted.store(0);
    gCountFrom.store(bytes);
}

int stopCountingAllocations() {
    gCountFrom.store(0);
    return gCounted.load();
}

}  // namespace camtest
