#pragma once
// Weak handles: a reference that can outlive its target reads as empty once the target is gone.
// Each tracked thing owns a small shared anchor, made with its first handle; destroying the thing
// clears the anchor.
#include <memory>

namespace quartet::engine {

namespace detail {
struct Anchor {
    void* target;
};
}  // namespace detail

/// Base of everything a weak handle can point at (objects, components, coroutine states). The
/// anchor is made when the first handle is, so the many things no handle names cost no anchor.
class Trackable {
public:
    /// Untracked until the first handle asks for an anchor.
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    /// Empties every handle to this.
    virtual ~Trackable() { releaseHandles(); }

    /// The anchor handles share; cleared when this is destroyed (empty from the start once released).
    const std::shared_ptr<detail::Anchor>& anchor() const {
        if (!anchor_) anchor_ = std::make_shared<detail::Anchor>(detail::Anchor{released_ ? nullptr : const_cast<Trackable*>(this)});
        return anchor_;
    }

protected:
    /// Makes every handle read empty now, before the memory goes (deferred destruction calls this).
    void releaseHandles() {
        released_ = true;
        if (anchor_) anchor_->target = nullptr;
    }

private:
    mutable std::shared_ptr<detail::Anchor> anchor_;
    bool released_ = false;
};

/// A weak handle to a Trackable of type T.
template <class T>
class Ref {
public:
    /// An empty handle.
    Ref() = default;
    /// An empty handle.
    Ref(std::nullptr_t) {}
    /// A handle to the target; a null target makes an empty handle.
    Ref(T* target) : anchor_(target ? static_cast<const Trackable*>(target)->anchor() : nullptr) {}
    /// A handle to the target.
    Ref(T& target) : Ref(&target) {}
    /// A handle to a derived target, as its base.
    template <class U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> : anchor_(other.anchorForCast()) {}

    /// The target, or nullptr once it has been destroyed (or if none was set).
    T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(static_cast<Trackable*>(anchor_->target)) : nullptr; }
    /// The target's members; the handle must not be empty.
    T* operator->() const { return get(); }
    /// The target; the handle must not be empty.
    T& operator*() const { return *get(); }
    /// True while the target lives.
    explicit operator bool() const { return get() != nullptr; }
    /// True when both name the same target (two empty handles are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    /// True when the handle names that target (an empty handle equals nullptr).
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    /// The shared anchor, for converting a handle to one of a base type.
    const std::shared_ptr<detail::Anchor>& anchorForCast() const { return anchor_; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace quartet::engine
