#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace DuDuzod::ParsedAllocation {

// A parse makes and drops a handful of records per line, of a few sizes:
// their blocks wait on a short list per thread for the next line instead of
// going back to the general heap each time. Every block is a heap block of
// its own, so any thread may free one; it joins the freeing thread's list.
namespace Detail {
constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 8; // blocks up to 512 bytes are kept
constexpr int MaxKept = 64;        // free blocks kept per size

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that a thread's lists need no set-up before use.
struct Lists {
    FreeBlock* head[Classes];
    int count[Classes];
    bool closing; // the thread ends: blocks go back to the heap
};
inline thread_local Lists lists{};

// Empties the lists when the thread ends.
struct Closer {
    Closer() = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer()
    {
        lists.closing = true;
        for (std::size_t c = 0; c < Classes; ++c) {
            while (FreeBlock* block = lists.head[c]) {
                lists.head[c] = block->next;
                ::operator delete(block);
            }
            lists.count[c] = 0;
        }
    }
};

// Makes sure the thread's lists are emptied when it ends.
inline void CloseAtThreadEnd()
{
    static thread_local Closer closer;
    (void)closer;
}

inline void* TakeNew(std::size_t c)
{
    CloseAtThreadEnd();
    return ::operator new((c + 1) * Granule);
}

inline void* Take(std::size_t size)
{
    const std::size_t c = (size - 1) / Granule;
    if (c >= Classes || lists.closing)
        return ::operator new(size);
    if (FreeBlock* block = lists.head[c]) {
        lists.head[c] = block->next;
        --lists.count[c];
        return block;
    }
    return TakeNew(c);
}

inline void Give(void* p, std::size_t size) noexcept
{
    const std::size_t c = (size - 1) / Granule;
    if (c >= Classes || lists.closing || lists.count[c] >= MaxKept) {
        ::operator delete(p);
        return;
    }
    if (lists.count[c] == 0) // a thread may free blocks it never made
        CloseAtThreadEnd();
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.head[c];
    lists.head[c] = block;
    ++lists.count[c];
}
} // namespace Detail

template <typename T>
struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept
    {}

    T* allocate(std::size_t n) { return static_cast<T*>(Detail::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Detail::Give(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

// std::make_shared for parse records.
template <typename T, typename... Args>
std::shared_ptr<T> Make(Args&&... args)
{
    return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

} // namespace DuDuzod::ParsedAllocation
