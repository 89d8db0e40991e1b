// SPDX-License-Identifier: MIT
// For a program whose every form is packed when it is built: a description given as text is
// refused, so the program carries neither the XML reader nor the description reader
// (formpack.h's ReadText).
#include "forms/ereaderror.h"
#include "forms/formpack.h"

namespace forms::model {

Form ReadText(std::string_view, std::string_view, const ResourceSource&)
{
    ThrowReadError({"the description is not packed"});
}

} // namespace forms::model
