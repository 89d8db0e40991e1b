// SPDX-License-Identifier: MIT
// The error kinds a command can end with. Each carries the English message the user reads;
// the error box adds the closing point (see ErrorBoxText in convert.h).
//
//   Exception
//   ├── EConvertError          "'12a' is not a valid integer value"
//   └── EIntError
//       ├── EDivByZero         "Division by zero"
//       └── EIntOverflow       "Integer overflow"
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace calc {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EIntError : public Exception { using Exception::Exception; };
class EDivByZero : public EIntError { using EIntError::EIntError; };
class EIntOverflow : public EIntError { using EIntError::EIntError; };

// The class name of the most derived kind ("EConvertError", ...), for tools that report the kind
// next to the message. "Exception" for the base or an unknown kind.
std::string_view KindName(const Exception& error) noexcept;

} // namespace calc
