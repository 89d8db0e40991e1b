// SPDX-License-Identifier: MIT
// The base of every error this program shows the user: the calculation core's kinds and the
// window framework's reading error derive from it, so the error box and the command-line tool
// show any of them the same way.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The text of the error box for a message: a point is appended when the last byte, unsigned,
// is above the point itself.  "Division by zero" -> "Division by zero."   "x." -> "x."   "" -> ""
std::string ErrorBoxText(std::string_view message);

} // namespace rtl
