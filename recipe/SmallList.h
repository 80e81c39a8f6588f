// A list that keeps its first N entries inside itself and moves to the heap only beyond them.
// The recipe's estimates run after every keystroke in the editor and build short lists (late
// additions, boil stretches, the hops of a recipe); these stay off the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, size_t N>
class SmallList {
    // The entries inside are left unset until pushed: nothing is cleared on construction.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    SmallList() = default;
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    void push_back(const T& value)
    {
        if (m_size == m_capacity)
            Grow();
        ::new (static_cast<void*>(m_data + m_size)) T(value);
        ++m_size;
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_size == m_capacity)
            Grow();
        T* slot = ::new (static_cast<void*>(m_data + m_size)) T{std::forward<Args>(args)...};
        ++m_size;
        return *slot;
    }
    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

private:
    void Grow()
    {
        std::vector<T> bigger(m_capacity * 2);
        for (size_t i = 0; i < m_size; ++i)
            bigger[i] = m_data[i];
        m_heap.swap(bigger);
        m_data = m_heap.data();
        m_capacity = m_heap.size();
    }

    alignas(T) unsigned char m_inline[N * sizeof(T)];
    std::vector<T> m_heap;
    T* m_data = reinterpret_cast<T*>(m_inline);
    size_t m_size = 0;
    size_t m_capacity = N;
};
