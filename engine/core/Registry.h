#pragma once
// The live components of one kind in one engine, in creation order. A component enlists in the
// registry of the engine it is made in and leaves that same registry when it is destroyed, so two
// engines in one process never see each other's components.
#include <algorithm>
#include <vector>

namespace quartet::engine {

template <class T>
class Registry {
public:
    /// An empty registry; the engine holds one per kind it lists.
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// The live members, oldest first.
    const std::vector<T*>& all() const { return members_; }

    /// A member's place in one registry: it enlists when made and leaves when destroyed.
    class Entry {
    public:
        /// Enlists the member at the end of the registry.
        Entry(Registry& registry, T& member) : registry_(registry), member_(&member) { registry_.members_.push_back(member_); }
        /// Leaves the registry it enlisted in.
        ~Entry() { std::erase(registry_.members_, member_); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        Registry& registry_;
        T* member_;
    };

private:
    std::vector<T*> members_;
};

}  // namespace quartet::engine
