// SPDX-License-Identifier: MIT
// What the toolkit check must refuse: app code that includes a Qt header.
#pragma once

#include "forms/tform.h"

#include <QString>
