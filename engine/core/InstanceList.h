#pragma once
// Every live instance of a class, in creation order: filled by the class's constructor and
// emptied by its destructor, so after an engine's teardown it is empty again.
#include <algorithm>
#include <vector>

namespace quartet::engine {

template <class T>
class InstanceList {
public:
    /// The live instances, oldest first.
    static const std::vector<T*>& all() { return list(); }

protected:
    static void enlist(T* instance) { list().push_back(instance); }
    static void delist(T* instance) { std::erase(list(), instance); }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> instances;
        return instances;
    }
};

}  // namespace quartet::engine
