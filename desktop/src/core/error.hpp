#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace korvane {

// An error for the user: a message and the causes beneath it, outermost first.
struct Error {
    std::string message;
    std::vector<std::string> causes;

    Error() = default;
    explicit Error(std::string msg) : message(std::move(msg)) {}
    Error(std::string msg, std::vector<std::string> why) : message(std::move(msg)), causes(std::move(why)) {}

    // The message followed by each cause, each preceded by ": ".
    std::string text() const {
        std::string out = message;
        for (const auto& cause : causes) {
            out += ": ";
            out += cause;
        }
        return out;
    }
};

// A value or an error; failures are values, never exceptions across module lines.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Error error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const Error& error() const { return std::get<Error>(state_); }

private:
    std::variant<T, Error> state_;
};

// The system's text for an error number: its description and the number, "No such file or
// directory (os error 2)".
inline std::string osErrorText(int code) {
    return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}
inline std::string osErrorText(const std::error_code& code) {
    return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

struct Unit {};
using Status = Result<Unit>;
inline Status success() { return Unit{}; }

}  // namespace korvane
