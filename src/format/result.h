// Result and Status: a value or the reason there is none, the one way a failure travels.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace qm {

// What kind of failure it is: a command line's exit status is chosen from it.
enum class FailureKind {
  Usage,          // an option or argument the command does not take
  BadFigures,     // figures, a file's contents or input rows that cannot be worked with
  InputFailed,    // input that is missing or cannot be read
  OutputFailed,   // output that cannot be written
  RefusedRows,    // a batch answered some rows and refused others
  Interrupted,    // stopped by a signal
  InaccurateApr,  // a disclosed APR outside its tolerance of the exact one
};

// Why something could not be done, as one line for the operator, and its kind.
struct Failure {
  std::string reason;
  FailureKind kind = FailureKind::BadFigures;
};

// A value, or the reason there is none. The one way a failure travels through the program.
template <class T, class E = Failure>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const E& error() const& { return std::get<1>(state_); }
  E& error() & { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// Success or a reason, where there is no value to give.
struct Done {};
using Status = Result<Done>;
inline Status Succeeded() {
  return Done{};
}

}  // namespace qm
