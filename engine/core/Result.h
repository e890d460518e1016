#pragma once
// A value or an error message: how the engine reports bad data without throwing across frames.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace quartet::engine {

/// What went wrong and where, in words fit for the log.
struct Error {
    std::string message;
};

/// Either a value of T or an Error; reading the value of an error is a programmer's mistake.
template <class T>
class Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    /// True when a value is held.
    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok() && "value() of a failed Result"); return std::get<0>(data_); }
    const T& value() const& { assert(ok() && "value() of a failed Result"); return std::get<0>(data_); }
    T&& value() && { assert(ok() && "value() of a failed Result"); return std::get<0>(std::move(data_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    /// The error; asking a successful Result for it is a programmer's mistake.
    const Error& error() const { assert(!ok() && "error() of a successful Result"); return std::get<1>(data_); }

private:
    std::variant<T, Error> data_;
};

/// Success without a value, or an Error.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { assert(failed_); return error_; }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace quartet::engine
