// source_error.hpp -- a mistake in a sound or music source, with the line it was found on.
#pragma once

#include <stdexcept>
#include <string>

namespace karnea::sound {

class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message),
          line_(line),
          message_(message) {}
    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    int line_;
    std::string message_;
};

}  // namespace karnea::sound
