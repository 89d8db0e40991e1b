// SPDX-License-Identifier: MIT
// What the level check must refuse: a control that reaches up to the application.
#pragma once

#include "forms/tapplication.h"
