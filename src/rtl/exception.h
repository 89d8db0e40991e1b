// SPDX-License-Identifier: MIT
// The base of every error this program shows the user: the calculation core's kinds and the
// window framework's reading error derive from it, so the error box and the command-line tool
// show any of them the same way.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    // A message that quotes a text the user gave, and where that text stands in it, so what
    // shows the message can set the text apart; the message itself is the same.
    Exception(std::string message, std::size_t quoted_at, std::size_t quoted_length)
        : message_(std::move(message)),
          quoted_(quoted_at <= message_.size() && quoted_length <= message_.size() - quoted_at
                      ? std::optional<Span>(Span{quoted_at, quoted_length})
                      : std::nullopt)
    {
    }
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    struct Span {
        std::size_t at = 0, length = 0;
    };
    // The user's text within the message; none if it quotes none.
    const std::optional<Span>& Quoted() const noexcept { return quoted_; }

private:
    std::string message_;
    std::optional<Span> quoted_;
};

// The text of the error box for a message: a point is appended when the last byte, unsigned,
// is above the point itself.  "Division by zero" -> "Division by zero."   "x." -> "x."   "" -> ""
std::string ErrorBoxText(std::string_view message);

} // namespace rtl
