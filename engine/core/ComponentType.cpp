/*
 * Answers a class question the cache has not met by running the asked class's test, then keeps the
 * verdict.
 */
#include "engine/core/ComponentType.h"

namespace quartet::engine {

bool ComponentType::learn(const ComponentType& wanted, const Component& component) const {
    if (answers_.size() <= wanted.index_) answers_.resize(wanted.index_ + 1, Answer::Unknown);
    const bool yes = wanted.test_(component);
    answers_[wanted.index_] = yes ? Answer::Yes : Answer::No;
    return yes;
}

}  // namespace quartet::engine
