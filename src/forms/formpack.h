// SPDX-License-Identifier: MIT
// A form model in a compact binary form, for a program that carries its description already
// read: packed when the program is built, by the same reader and rules as at run time, so that
// starting the program costs no parsing of the text (as a Windows program's form resource is a
// binary stream its build makes of the text). ReadDescription takes a description that starts
// with kPackMagic as this form, and anything else as the text.
#pragma once

#include "forms/formmodel.h"

#include <string>
#include <string_view>

namespace forms::model {

inline constexpr std::string_view kPackMagic{"\x7F"
                                             "nodnok form 1\n"};

std::string Pack(const Form& form);

bool IsPacked(std::string_view bytes);

// The form packed in bytes, which start with kPackMagic. Throws EReadError with a plain
// sentence if they are cut short or damaged: never a form a backend could not show.
Form Unpack(std::string_view bytes);

} // namespace forms::model
