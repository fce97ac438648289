#pragma once
// The member list of a JSON object: members in the order they were added, found through a
// hashed index, so reading an object of many members stays linear. Members move (never copy)
// when the list grows, so a deep document is not copied level by level while it is built.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// What member lookups accept: anything that reads as text.
template <class K>
concept JsonKeyText = std::is_convertible_v<const K&, std::string_view>;

// Key, T and the two ignored parameters follow the shape nlohmann::basic_json asks of an
// object type; keys are text.
template <class Key, class T, class IgnoredLess = std::less<>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<Key, T>;
    using Container = std::vector<value_type>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = value_type&;
    using const_reference = const value_type&;
    using key_compare = std::equal_to<>;

    // Construction
    JsonObjectMap() = default;
    explicit JsonObjectMap(const IgnoredAllocator&) {}
    template <class It>
    JsonObjectMap(It first, It last, const IgnoredAllocator& = IgnoredAllocator()) {
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init,
                  const IgnoredAllocator& = IgnoredAllocator()) {
        insert(init.begin(), init.end());
    }

    // Comparison in member order, as documents compare.
    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a.entries_ == b.entries_;
    }
    friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
        return std::lexicographical_compare_three_way(
            a.entries_.begin(), a.entries_.end(), b.entries_.begin(), b.entries_.end(),
            [](const value_type& x, const value_type& y) -> std::partial_ordering {
                if (auto c = x.first <=> y.first; c != 0) {
                    return c;
                }
                return x.second <=> y.second;
            });
    }
    friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) { return (a <=> b) < 0; }

    // Iteration in member order; keys must not be changed through an iterator.
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    const_iterator cbegin() const noexcept { return entries_.cbegin(); }
    const_iterator cend() const noexcept { return entries_.cend(); }
    size_type size() const noexcept { return entries_.size(); }
    size_type max_size() const noexcept { return entries_.max_size(); }
    bool empty() const noexcept { return entries_.empty(); }

    // Lookup by anything that reads as text.
    template <JsonKeyText K>
    iterator find(const K& key) {
        size_t at = IndexOf(key);
        return at == kNone ? end() : begin() + static_cast<difference_type>(at);
    }
    template <JsonKeyText K>
    const_iterator find(const K& key) const {
        size_t at = IndexOf(key);
        return at == kNone ? end() : begin() + static_cast<difference_type>(at);
    }
    template <JsonKeyText K>
    size_type count(const K& key) const {
        return IndexOf(key) == kNone ? 0 : 1;
    }
    template <JsonKeyText K>
    T& at(const K& key) {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("key not found");
        }
        return it->second;
    }
    template <JsonKeyText K>
    const T& at(const K& key) const {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("key not found");
        }
        return it->second;
    }
    template <JsonKeyText K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <JsonKeyText K>
    const T& operator[](const K& key) const {
        return at(key);
    }

    // Insertion: a new key goes to the end, an existing key keeps its place and value.
    template <JsonKeyText K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        size_t at = IndexOf(key);
        if (at != kNone) {
            return {begin() + static_cast<difference_type>(at), false};
        }
        entries_.emplace_back(std::forward<K>(key), std::forward<V>(value));
        AddToIndex(entries_.size() - 1);
        return {std::prev(end()), true};
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return emplace(std::move(entry.first), std::move(entry.second));
    }
    std::pair<iterator, bool> insert(const value_type& entry) {
        return emplace(entry.first, entry.second);
    }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) {
            emplace(first->first, first->second);
        }
    }

    // Removal keeps the order of the remaining members.
    template <JsonKeyText K>
    size_type erase(const K& key) {
        size_t at = IndexOf(key);
        if (at == kNone) {
            return 0;
        }
        erase(begin() + static_cast<difference_type>(at));
        return 1;
    }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        auto next = entries_.erase(first, last);
        RebuildIndex();
        return next;
    }
    void clear() noexcept {
        entries_.clear();
        slots_.clear();
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Small objects (most records) are searched directly; past this they get an index.
    static constexpr size_t kLinearLimit = 8;

    template <JsonKeyText K>
    static std::string_view View(const K& key) {
        return std::string_view(key);
    }
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    template <JsonKeyText K>
    size_t IndexOf(const K& key) const {
        std::string_view k = View(key);
        if (slots_.empty()) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (std::string_view(entries_[i].first) == k) {
                    return i;
                }
            }
            return kNone;
        }
        size_t mask = slots_.size() - 1;
        for (size_t s = Hash(k) & mask;; s = (s + 1) & mask) {
            uint32_t slot = slots_[s];
            if (slot == 0) {
                return kNone;
            }
            if (std::string_view(entries_[slot - 1].first) == k) {
                return slot - 1;
            }
        }
    }

    // Slots hold an entry's position plus one; 0 is empty. At most half the slots are used.
    void AddToIndex(size_t at) {
        if (entries_.size() <= kLinearLimit) {
            return;
        }
        if (slots_.size() < entries_.size() * 2) {
            RebuildIndex();
            return;
        }
        Place(at);
    }
    void Place(size_t at) {
        size_t mask = slots_.size() - 1;
        size_t s = Hash(entries_[at].first) & mask;
        while (slots_[s] != 0) {
            s = (s + 1) & mask;
        }
        slots_[s] = static_cast<uint32_t>(at + 1);
    }
    void RebuildIndex() {
        slots_.clear();
        if (entries_.size() <= kLinearLimit) {
            return;
        }
        size_t capacity = 16;
        while (capacity < entries_.size() * 4) {
            capacity *= 2;
        }
        slots_.assign(capacity, 0);
        for (size_t i = 0; i < entries_.size(); ++i) {
            Place(i);
        }
    }

    Container entries_;
    std::vector<uint32_t> slots_;
};

} // namespace engine
