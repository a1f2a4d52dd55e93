// The counting allocator: replaces the global operator new and delete of the whole process,
// the plug-in loaded into it included (its references bind to the executable's definitions).
// In a file of its own, so that no caller's inlined new is paired with this free.
//
// Each block carries a header in front of what is handed out: its size and whether the
// plug-in's own code allocated it, so that freeing it, whoever frees it, takes it off the
// right count. An over-aligned block keeps its header in the alignment's worth of bytes before
// what is handed out.
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/Probe.h"

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> pluginAllocations{0};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> pluginLiveBytes{0};

struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    std::size_t size;
    bool plugin;
};
constexpr std::size_t kHeader = sizeof(Header);

// Counts a block of `size` and writes its header just before `user`.
void* Counted(void* block, std::size_t offset, std::size_t size) {
    if (block == nullptr) {
        return nullptr;
    }
    const bool plugin = standin::probe::InPluginCode();
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    if (plugin) {
        pluginAllocations.fetch_add(1, std::memory_order_relaxed);
        pluginLiveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    }
    char* user = static_cast<char*>(block) + offset;
    new (user - kHeader) Header{size, plugin};
    return user;
}

// Takes the block off the counts; answers where it began.
void* Uncounted(void* user, std::size_t offset) {
    const Header* header = reinterpret_cast<const Header*>(static_cast<char*>(user) - kHeader);
    liveBytes.fetch_sub(static_cast<std::int64_t>(header->size), std::memory_order_relaxed);
    if (header->plugin) {
        pluginLiveBytes.fetch_sub(static_cast<std::int64_t>(header->size),
                                  std::memory_order_relaxed);
    }
    return static_cast<char*>(user) - offset;
}

void* Allocate(std::size_t size) {
    return Counted(std::malloc(kHeader + (size == 0 ? 1 : size)), kHeader, size);
}

std::size_t AlignedOffset(std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    return align > kHeader ? align : kHeader;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const std::size_t offset = AlignedOffset(alignment);
    const std::size_t whole = (offset + size + offset - 1) / offset * offset;
    return Counted(std::aligned_alloc(offset, whole), offset, size);
}

void Free(void* p) {
    if (p != nullptr) {
        std::free(Uncounted(p, kHeader));
    }
}

void FreeAligned(void* p, std::align_val_t alignment) {
    if (p != nullptr) {
        std::free(Uncounted(p, AlignedOffset(alignment)));
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t alignment) noexcept {
    FreeAligned(p, alignment);
}
void operator delete[](void* p, std::align_val_t alignment) noexcept {
    FreeAligned(p, alignment);
}
void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(p, alignment);
}
void operator delete[](void* p, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(p, alignment);
}

namespace bench {

std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t PluginAllocations() {
    return pluginAllocations.load(std::memory_order_relaxed);
}

std::int64_t LiveBytes() {
    return liveBytes.load(std::memory_order_relaxed);
}

std::int64_t PluginLiveBytes() {
    return pluginLiveBytes.load(std::memory_order_relaxed);
}

}  // namespace bench
