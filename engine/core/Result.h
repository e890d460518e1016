#pragma once
// A value or an error message: how the engine reports bad data without throwing across frames.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace quartet::engine {

/// What went wrong and where, in words fit for the log.
struct Error {
    /// The words of the error.
    std::string message;
};

/// Either a value of T or an Error; reading the value of an error is a programmer's mistake.
template <class T>
class Result {
public:
    /// A success holding the value.
    Result(T value) : data_(std::move(value)) {}
    /// A failure holding the error.
    Result(Error error) : data_(std::move(error)) {}

    /// True when a value is held.
    bool ok() const { return data_.index() == 0; }
    /// True when a value is held.
    explicit operator bool() const { return ok(); }

    /// The value; asking a failed Result for it is a programmer's mistake.
    T& value() & {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(data_);
    }
    /// The value; asking a failed Result for it is a programmer's mistake.
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(data_);
    }
    /// The value, moved out; asking a failed Result for it is a programmer's mistake.
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(std::move(data_));
    }
    /// The value's members.
    T* operator->() { return &value(); }
    /// The value's members.
    const T* operator->() const { return &value(); }
    /// The value.
    T& operator*() & { return value(); }
    /// The value.
    const T& operator*() const& { return value(); }

    /// The error; asking a successful Result for it is a programmer's mistake.
    const Error& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(data_);
    }

private:
    std::variant<T, Error> data_;
};

/// Success without a value, or an Error.
template <>
class Result<void> {
public:
    /// A success.
    Result() = default;
    /// A failure holding the error.
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    /// True on success.
    bool ok() const { return !failed_; }
    /// True on success.
    explicit operator bool() const { return ok(); }
    /// The error; asking a successful Result for it is a programmer's mistake.
    const Error& error() const {
        assert(failed_);
        return error_;
    }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace quartet::engine
