// SPDX-License-Identifier: MIT
// The Qt widgets behind the program's forms and controls, for this backend's tests: a test
// drives and looks at the window through them as a user would.
#pragma once

#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"
#include "forms/qt/tformwindow.h"
#include "forms/qt/tlabel.h"
#include "forms/tform.h"

namespace forms {

inline TFormWindow* Widget(const TForm* form)
{
    return &form->Window();
}

inline QtEdit* Widget(TEdit* control)
{
    return dynamic_cast<QtEdit*>(control);
}

inline QtLabel* Widget(TLabel* control)
{
    return dynamic_cast<QtLabel*>(control);
}

inline QtBitBtn* Widget(TBitBtn* control)
{
    return dynamic_cast<QtBitBtn*>(control);
}

} // namespace forms
