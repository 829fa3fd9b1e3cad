// A list of pointers to objects of one storable class, kept in insertion order. It does not own
// the objects: whoever fills it deletes them (a document in its DeleteContents). Pointers sit in
// one contiguous array, so a million elements cost 8 MB of pointers and index access is direct.
#pragma once

#include "platform/core/CArchive.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

template <class T>
class CTypedPtrList {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    std::size_t GetCount() const { return m_items.size(); }
    std::size_t size() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }

    /// Appends at the tail. Strong guarantee: if memory runs out the list is unchanged.
    void AddTail(T* item) { m_items.push_back(item); }
    /// Forgets every pointer (the objects themselves are not deleted) and frees the array.
    void RemoveAll() { std::vector<T*>().swap(m_items); }

    /// Inserts before the 0-based position (GetCount() appends).
    void InsertAt(std::size_t index, T* item) {
        assert(index <= m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    /// Takes out the elements at the 0-based positions (ascending, distinct, in range) and returns
    /// them in that order. One pass over the list, however many are taken.
    std::vector<T*> RemoveAt(std::span<const std::size_t> positions) {
        std::vector<T*> taken;
        taken.reserve(positions.size());
        std::size_t next = 0; // index into positions
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (next < positions.size() && positions[next] == i) {
                taken.push_back(m_items[i]);
                ++next;
            } else {
                m_items[kept++] = m_items[i];
            }
        }
        assert(next == positions.size());
        m_items.resize(kept);
        return taken;
    }
    /// The inverse of RemoveAt: puts items[k] back so that it ends up at positions[k] (ascending).
    /// Strong guarantee: if memory runs out the list is unchanged.
    void InsertAt(std::span<const std::size_t> positions, std::span<T* const> items) {
        assert(positions.size() == items.size());
        std::vector<T*> merged;
        merged.reserve(m_items.size() + items.size());
        std::size_t next = 0;
        std::size_t old = 0;
        while (merged.size() < m_items.size() + items.size()) {
            if (next < positions.size() && positions[next] == merged.size())
                merged.push_back(items[next++]);
            else
                merged.push_back(m_items[old++]);
        }
        m_items.swap(merged);
    }

    T* GetHead() const {
        assert(!m_items.empty());
        return m_items.front();
    }
    T* GetTail() const {
        assert(!m_items.empty());
        return m_items.back();
    }
    /// The element at a 0-based position from the head.
    T* GetAt(std::size_t index) const {
        assert(index < m_items.size());
        return m_items[index];
    }

    iterator begin() const { return m_items.begin(); }
    iterator end() const { return m_items.end(); }

    /// Storing: the count, then every object head to tail. Loading: appends the objects read.
    /// The stored count is only a claim; objects are read one by one until it is met, and a short
    /// archive throws CArchiveException with the objects read so far in the list (still to be
    /// deleted by the owner). The objects must be exactly of class T.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(m_items.size());
            for (const T* item : m_items)
                ar.WriteObject(item);
            return;
        }
        const std::uint32_t count = ar.ReadCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object = ar.ReadObject(T::GetThisClass());
            m_items.push_back(static_cast<T*>(object.get()));
            object.release();
        }
    }

private:
    std::vector<T*> m_items;
};
