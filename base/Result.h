#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace quorvane {

// The reason a Result holds instead of a value: `return Failed(reason);`.
template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<std::decay_t<E>> Failed(E&& error) {
  return {std::forward<E>(error)};
}

// A value, or the reason there is none: what a parser whose refusal is told to someone returns
// (a settings file, an address typed on the command line), and, as Result<void, E>, every check
// and every step that only succeeds or fails. A parser whose refusal nobody hears (a datagram
// that is no search answer is just not one) returns std::optional. Tests like an optional
// (`if (!result)`, `*result`); `Error()` says why when it is empty.
template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Failure<E> failure)                                            // NOLINT: implicit
      : held_(std::in_place_index<1>, std::move(failure.error)) {}

  bool HasValue() const { return held_.index() == 0; }
  explicit operator bool() const { return HasValue(); }

  T& operator*() & { return std::get<0>(held_); }
  const T& operator*() const& { return std::get<0>(held_); }
  T&& operator*() && { return std::get<0>(std::move(held_)); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }

  // Only when there is no value.
  const E& Error() const { return std::get<1>(held_); }

  friend bool operator==(const Result& result, const T& value) {
    return result.HasValue() && *result == value;
  }

 private:
  std::variant<T, E> held_;
};

// Done, or the reason it was not: `return {};` or `return Failed(reason);`.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(Failure<E> failure) : error_(std::move(failure.error)) {}  // NOLINT: implicit

  bool HasValue() const { return !error_.has_value(); }
  explicit operator bool() const { return HasValue(); }

  // Only when it failed.
  const E& Error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace quorvane
