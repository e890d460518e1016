#pragma once
// Multicast callback lists: add appends (owner, operation); remove takes out the last equal
// entry; invoke calls every entry in the order added, on a snapshot, so callbacks may add or
// remove entries; an entry whose owner was destroyed is skipped.
#include <cstring>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace quartet::engine {

template <class... Args>
class Event {
public:
    /// Appends a member operation of an owner (a component or any Trackable).
    template <class T>
    void add(T* owner, void (T::*operation)(Args...)) {
        entries_.push_back(makeEntry(owner, operation));
    }
    /// Appends a callback that is skipped once its owner is destroyed; only clear() takes it out.
    void add(Trackable* owner, std::function<void(Args...)> callback) {
        entries_.push_back(Entry{Ref<Trackable>(owner), owner, std::type_index(typeid(Entry)), {}, std::move(callback)});
    }
    /// Removes the last entry with this owner and operation; nothing happens when none matches.
    template <class T>
    void remove(T* owner, void (T::*operation)(Args...)) {
        const Entry probe = makeEntry(owner, operation);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->sameAs(probe)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    /// Calls every entry in order; owners destroyed meanwhile are skipped.
    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const auto& e : snapshot)
            if (e.owner) e.call(args...);
    }
    /// The number of entries.
    std::size_t size() const { return entries_.size(); }
    /// True when there are no entries.
    bool empty() const { return entries_.empty(); }
    /// Takes out every entry.
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Trackable> owner;
        const void* ownerAddress;
        std::type_index type;
        std::vector<unsigned char> operationBytes;
        std::function<void(Args...)> call;

        bool sameAs(const Entry& o) const { return ownerAddress == o.ownerAddress && type == o.type && operationBytes == o.operationBytes; }
    };

    template <class T>
    static Entry makeEntry(T* owner, void (T::*operation)(Args...)) {
        std::vector<unsigned char> bytes(sizeof(operation));
        std::memcpy(bytes.data(), &operation, sizeof(operation));
        Trackable* trackable = owner;
        return Entry{Ref<Trackable>(trackable), owner, std::type_index(typeid(T)), std::move(bytes),
                     [owner, operation](Args... args) { (owner->*operation)(args...); }};
    }

    std::vector<Entry> entries_;
};

}  // namespace quartet::engine
