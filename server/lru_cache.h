#pragma once
// A map of at most `capacity` entries that forgets the one used least
// recently when a new one needs room.  Not synchronised: its owner locks.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace fission {

template <typename Value>
class Lru_Cache {
public:
    // A capacity of 0 keeps nothing.
    explicit Lru_Cache(std::size_t capacity) : capacity_(capacity) {}

    // The entry, now the most recently used; nullptr when there is none.
    Value* Find(const std::string& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->second;
    }

    // Adds or replaces the entry and makes it the most recently used.
    void Insert(const std::string& key, Value value) {
        if (capacity_ == 0) return;
        if (Value* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        if (entries_.size() == capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
    }

    void Erase(const std::string& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return;
        entries_.erase(found->second);
        index_.erase(found);
    }

    std::size_t Size() const { return entries_.size(); }

private:
    using Entries = std::list<std::pair<std::string, Value>>;
    std::size_t capacity_;
    Entries entries_;  // most recently used first
    std::unordered_map<std::string, typename Entries::iterator> index_;
};

}  // namespace fission
