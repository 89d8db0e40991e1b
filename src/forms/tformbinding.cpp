// SPDX-License-Identifier: MIT
// What both backends share of binding a form to its description.
#include "forms/tform.h"

#include "forms/dispatch.h"

#include <utility>

namespace forms {

void TForm::Fail(std::string message)
{
    throw EReadError(std::move(message));
}

// A bound handler runs inside the dispatch, so its error goes to the error box.
void TForm::Bind(TBitBtn& button, std::function<void(TObject*)> handler)
{
    button.OnClick = [handler = std::move(handler)](TObject* Sender) { RunHandler([&] { handler(Sender); }); };
}

} // namespace forms
