#pragma once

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

// A value, or the reason there is none: what every parser and check of outside input returns.
// Tests like an optional (`if (!result)`, `*result`); `Error()` says why when it is empty.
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

}  // namespace quorvane
