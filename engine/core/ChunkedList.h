#pragma once
// ChunkedList: a growing list kept in fixed-size blocks that are never reallocated, so appending
// never copies what is already stored and an element keeps its address until it is dropped.
// Meant for lists that may grow to 100,000 entries one per frame (a stroke's points).
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

template <class T, std::size_t BlockSize = 4096>
class ChunkedList {
    static_assert(BlockSize > 0);

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;

    template <bool Const>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;
        using List = std::conditional_t<Const, const ChunkedList, ChunkedList>;

        Iter() = default;
        Iter(List* list, std::size_t index) : list_(list), index_(index) {}
        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        Iter& operator++() {
            ++index_;
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iter& other) const { return index_ == other.index_; }

    private:
        List* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    ChunkedList() = default;
    ChunkedList(std::initializer_list<T> items) {
        for (const T& item : items) push_back(item);
    }
    ChunkedList(const ChunkedList& other) { *this = other; }
    ChunkedList(ChunkedList&&) noexcept = default;
    ChunkedList& operator=(const ChunkedList& other) {
        if (this == &other) return *this;
        clear();
        for (const T& item : other) push_back(item);
        return *this;
    }
    ChunkedList& operator=(ChunkedList&&) noexcept = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return blocks_[i / BlockSize][i % BlockSize]; }
    const T& operator[](std::size_t i) const { return blocks_[i / BlockSize][i % BlockSize]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& item) { emplace_back() = item; }
    // Appends a default-constructed element and returns it.
    T& emplace_back() {
        if (size_ == blocks_.size() * BlockSize)
            blocks_.push_back(std::make_unique<T[]>(BlockSize));
        T* slot = &(*this)[size_++];
        // A slot left by a shrink holds an old value: start it over as a new element.
        std::destroy_at(slot);
        return *std::construct_at(slot);
    }
    // Drops the last elements down to `count`, or grows with default-constructed ones.
    void resize(std::size_t count) {
        while (size_ < count) emplace_back();
        size_ = count;
        ReleaseUnused();
    }
    // Empties the list; the first block is kept for the next use.
    void clear() { resize(0); }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const ChunkedList& a, const ChunkedList& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

    friend bool operator==(const ChunkedList& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    // Frees the blocks past the one holding the last element (keeping at least one).
    void ReleaseUnused() {
        std::size_t needed = size_ == 0 ? 1 : (size_ + BlockSize - 1) / BlockSize;
        if (blocks_.size() > needed) blocks_.resize(needed);
    }

    std::vector<std::unique_ptr<T[]>> blocks_;  // each BlockSize elements
    std::size_t size_ = 0;
};

}  // namespace engine
