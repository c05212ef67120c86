#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

/// Picture -> correct answer of one question (true: yes, swipe right).
///
/// An ordered list of (picture, answer) entries with map-like lookup: entries
/// keep the order in which they were added, and a picture is a key at most
/// once (pictures are compared by identity, not by content). Lists are a
/// handful of entries long, so lookups are linear.
class TextureBoolDictionary {
  public:
    using Key = engine::TextureRef;
    using Entry = std::pair<Key, bool>;
    using const_iterator = std::vector<Entry>::const_iterator;

    TextureBoolDictionary() = default;
    /// Builds from entries in order; a repeated picture keeps its first place
    /// and takes the later answer, as a map rebuilt from its stored arrays does.
    /// Null pictures are skipped: they cannot be a key.
    TextureBoolDictionary(std::initializer_list<Entry> entries) {
        for (const auto& [picture, answer] : entries) Set(picture, answer);
    }

    /// Adds a new entry at the end. Returns false and changes nothing when
    /// the picture is null or already a key.
    bool Add(Key picture, bool answer) {
        if (!picture || Find(picture.get())) return false;
        entries_.emplace_back(std::move(picture), answer);
        return true;
    }
    /// Replaces the answer of an existing key, or adds the entry at the end.
    /// A null picture changes nothing.
    void Set(const Key& picture, bool answer) {
        if (!picture) return;
        if (bool* existing = FindMutable(picture.get()))
            *existing = answer;
        else
            entries_.emplace_back(picture, answer);
    }
    /// Removes the entry of `picture`; false when it is not a key.
    bool Remove(const engine::Texture* picture) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first.get() == picture) {
                entries_.erase(it);
                return true;
            }
        return false;
    }

    /// The answer of `picture`, or nullptr when it is not a key. The pointer
    /// is valid until the dictionary next changes.
    const bool* Find(const engine::Texture* picture) const {
        for (const auto& entry : entries_)
            if (picture && entry.first.get() == picture) return &entry.second;
        return nullptr;
    }
    bool ContainsKey(const engine::Texture* picture) const { return Find(picture) != nullptr; }
    bool TryGetValue(const engine::Texture* picture, bool& answer) const {
        const bool* found = Find(picture);
        if (found) answer = *found;
        return found != nullptr;
    }

    std::size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }

  private:
    bool* FindMutable(const engine::Texture* picture) {
        return const_cast<bool*>(std::as_const(*this).Find(picture));
    }

    std::vector<Entry> entries_;
};
