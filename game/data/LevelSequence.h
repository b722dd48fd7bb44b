// The level list's storage: entries in play order whose addresses survive every rebuild.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "game/data/Level.h"

namespace quiblo {

// Reads like a vector of Level (index, iterate, size, back), but every entry
// lives in its own allocation that the sequence keeps until it is destroyed:
// clearing or reordering the sequence never frees an entry, so a Level* or a
// Level& taken before a rebuild still points at a live entry afterwards. An
// entry that is no longer listed has LevelIndex -1.
//
// generation() counts the rebuilds; a caller holding a position (an index into
// the list) compares it to tell whether that position still means the same
// entry.
class LevelSequence {
public:
    template <class Ptr, class Ref>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Level;
        using difference_type = std::ptrdiff_t;
        using pointer = Ptr;
        using reference = Ref;

        Iterator() = default;
        explicit Iterator(Level* const* at) : at_(at) {}
        Ref operator*() const { return **at_; }
        Ptr operator->() const { return *at_; }
        Ref operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++at_;
            return old;
        }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator old = *this;
            --at_;
            return old;
        }
        Iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        Level* const* at_ = nullptr;
    };
    using iterator = Iterator<Level*, Level&>;
    using const_iterator = Iterator<const Level*, const Level&>;

    LevelSequence() = default;
    LevelSequence(const LevelSequence&) = delete;
    LevelSequence& operator=(const LevelSequence&) = delete;

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    Level& operator[](std::size_t i) { return *order_[i]; }
    const Level& operator[](std::size_t i) const { return *order_[i]; }
    Level& front() { return *order_.front(); }
    const Level& front() const { return *order_.front(); }
    Level& back() { return *order_.back(); }
    const Level& back() const { return *order_.back(); }
    iterator begin() { return iterator(order_.data()); }
    iterator end() { return iterator(order_.data() + order_.size()); }
    const_iterator begin() const { return const_iterator(order_.data()); }
    const_iterator end() const { return const_iterator(order_.data() + order_.size()); }

    // Appends a new entry at the end (LevelIndex set to its position).
    Level& push_back(Level level);
    // Unlists the last entry (it keeps living, LevelIndex -1).
    void pop_back();
    // Unlists entries past `n`, or appends default ones up to it.
    void resize(std::size_t n);
    // Unlists every entry (each keeps living, LevelIndex -1) and starts a new generation.
    void clear();
    // Lists `entries` (owned by this sequence) in that order, numbering them;
    // the entries left out are kept alive and marked -1. A new generation.
    void relist(const std::vector<Level*>& entries);
    // The entry made for `record` by an earlier build, listed or not; nullptr if none.
    Level* entryFor(const LevelRecord* record) const;
    // A new entry owned by the sequence but not listed until relist().
    Level& make(Level level);

    unsigned generation() const { return generation_; }

private:
    std::vector<std::unique_ptr<Level>> store_;  // every entry ever made
    std::vector<Level*> order_;
    unsigned generation_ = 0;
};

}  // namespace quiblo
