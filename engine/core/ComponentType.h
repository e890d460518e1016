#pragma once
// The identity of a component class, so that finding a component by its class is a comparison
// rather than a walk of the compiler's type names. A component knows its own class from the moment
// it is added; whether that class also derives from a class asked for is worked out once per pair
// of classes and remembered. Like every engine object it is used from the main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace quartet::engine {

class Component;

class ComponentType {
public:
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    /// The one identity of class T.
    template <class T>
    static const ComponentType& of() {
        static const ComponentType type(&isInstance<T>);
        return type;
    }

    /// True when a component of this class (the component given) is also of class wanted.
    bool isA(const ComponentType& wanted, const Component& component) const {
        if (&wanted == this) return true;
        if (wanted.index_ < answers_.size() && answers_[wanted.index_] != Answer::Unknown) return answers_[wanted.index_] == Answer::Yes;
        return learn(wanted, component);
    }

private:
    enum class Answer : std::uint8_t { Unknown, Yes, No };
    using InstanceTest = bool (*)(const Component&);

    explicit ComponentType(InstanceTest test) : test_(test), index_(count_++) {}

    template <class T>
    static bool isInstance(const Component& component) {
        if constexpr (std::is_same_v<T, Component>) return true;
        else return dynamic_cast<const T*>(&component) != nullptr;
    }

    bool learn(const ComponentType& wanted, const Component& component) const;

    static inline std::size_t count_ = 0;

    InstanceTest test_;
    std::size_t index_;
    mutable std::vector<Answer> answers_;  // by the asked class's index
};

}  // namespace quartet::engine
