#pragma once
// A dictionary that remembers the order its keys were first added, so saved dictionaries come
// back in the order the player's progress filled them and are written out the same way.
// Entries whose key this build cannot name (an enum member added by a newer build) are kept
// aside as they were read, so saving writes them back instead of losing them.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/JsonTypes.h"

namespace engine {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Construction and comparison
    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) {
            insert_or_assign(key, value);
        }
    }
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        return a.entries_ == b.entries_ && a.unread_ == b.unread_;
    }

    // Iteration in insertion order; keys must not be changed through an iterator.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Lookup
    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + it->second;
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + it->second;
    }
    bool contains(const K& key) const { return index_.contains(key); }
    size_t count(const K& key) const { return index_.count(key); }
    V& at(const K& key) {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("OrderedMap::at: no such key");
        }
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("OrderedMap::at: no such key");
        }
        return it->second;
    }

    // Insertion: a new key goes to the end, an existing key keeps its place.
    V& operator[](const K& key) { return try_emplace(key).first->second; }
    template <class... A>
    std::pair<iterator, bool> try_emplace(const K& key, A&&... args) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            return {entries_.begin() + it->second, false};
        }
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<A>(args)...));
        index_.emplace(key, entries_.size() - 1);
        return {entries_.end() - 1, true};
    }
    template <class T>
    std::pair<iterator, bool> insert_or_assign(const K& key, T&& value) {
        auto [it, added] = try_emplace(key, std::forward<T>(value));
        if (!added) {
            it->second = std::forward<T>(value);
        }
        return {it, added};
    }

    // Removal keeps the order of the remaining keys.
    size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) {
            return 0;
        }
        erase(it);
        return 1;
    }
    iterator erase(const_iterator pos) {
        size_t at = static_cast<size_t>(pos - entries_.cbegin());
        index_.erase(pos->first);
        auto next = entries_.erase(pos);
        for (auto& [key, slot] : index_) {
            if (slot > at) {
                --slot;
            }
        }
        return next;
    }
    void clear() {
        entries_.clear();
        index_.clear();
        unread_.clear();
    }

    // Entries read under a key this build does not know, with their text key, in the order
    // they were read.
    using UnreadEntries = std::vector<std::pair<std::string, Json>>;
    const UnreadEntries& unread() const { return unread_; }
    void KeepUnread(std::string key, Json value) {
        for (auto& [k, v] : unread_) {
            if (k == key) {
                v = std::move(value);
                return;
            }
        }
        unread_.emplace_back(std::move(key), std::move(value));
    }

private:
    std::vector<value_type> entries_;
    UnreadEntries unread_;
    std::unordered_map<K, size_t, Hash> index_;
};

} // namespace engine
