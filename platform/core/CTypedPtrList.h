// A list of pointers to objects of one storable class, kept in insertion order. It does not own
// the objects: whoever fills it deletes them (a document in its DeleteContents). Pointers sit in
// one contiguous array, so a million elements cost 8 MB of pointers and index access is direct.
#pragma once

#include "platform/core/CArchive.h"

#include <cassert>
#include <cstddef>
#include <memory>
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
