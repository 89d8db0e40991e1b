// SPDX-License-Identifier: MIT
// A backend file that reads a property of the description itself, as the check must refuse.
#include "forms/formreader.h"

void Apply(const forms::desc::Property& property)
{
    if (property.name == "geometry")
        return;
}
