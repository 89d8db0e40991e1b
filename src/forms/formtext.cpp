// SPDX-License-Identifier: MIT
// A description given as text, read by the form model's reader: what every program that reads
// its forms at its start links (formpack.h).
#include "forms/formpack.h"

namespace forms::model {

Form ReadText(std::string_view text, std::string_view class_name, const ResourceSource& resources)
{
    return Read(text, class_name, resources);
}

} // namespace forms::model
