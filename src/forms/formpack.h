// SPDX-License-Identifier: MIT
// A form description as a program carries it: its text, or the form model in a compact binary
// form, packed when the program is built by the same reader and rules as at run time, so that
// starting the program costs no parsing of the text (as a Windows program's form resource is a
// binary stream its build makes of the text). A description that starts with kPackMagic is
// packed; anything else is the text.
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

// The description named description (a resource, or a file's path in tests) read as a form of
// class_name, from its text or packed. Throws EReadError "Resource TFORM1 not found" or "Error
// reading TFORM1: " with the sentence.
Form ReadDescription(std::string_view description, std::string_view class_name, const ResourceSource& resources);

// How ReadDescription reads a description given as text: formtext.cpp's reads it (formmodel.h's
// Read). A program whose every form is packed when it is built (the page) links
// packedonly.cpp's instead, which refuses a text, and so carries no reader of text at all; the
// program's own object comes before the library's, which is then never linked in (and any second
// definition is a link error, never a silent choice).
Form ReadText(std::string_view text, std::string_view class_name, const ResourceSource& resources);

} // namespace forms::model
