// SPDX-License-Identifier: MIT
// What a form is on every backend: its description found and read into the model, the window
// the backend builds from it, the members and handlers bound, and what its close means.
#include "forms/tform.h"

#include "forms/backend.h"
#include "forms/dispatch.h"
#include "forms/formmodel.h"
#include "forms/formpack.h"
#include "forms/interaction.h"

#include <utility>

namespace forms {

void TForm::WindowDeleter::operator()(TFormWindow* window) const
{
    input::Detach(*window);
    backend::DeleteWindow(window);
}

TForm::TForm(TObject* /*Owner*/) : window_(backend::NewWindow(*this))
{
}

TForm::~TForm() = default;

void TForm::Close()
{
    // Nothing objects to closing; the close action is to hide, unless the application says
    // otherwise (its main form's close is the program's end).
    if (close_rule_ != nullptr)
        close_rule_(*this);
    else
        backend::HideWindow(*window_);
}

std::vector<TForm::Built> TForm::Build(std::string_view description, std::string_view class_name)
{
    const model::Form form = model::ReadDescription(description, class_name, backend::ResourceBytes);
    std::vector<TControl*> controls;
    try {
        controls = backend::BuildWindow(*window_, form);
    } catch (const EReadError& error) {
        model::FailReading(description, error);
    }
    input::Attach(*this, *window_, form, controls);
    std::vector<Built> built;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const auto* button = std::get_if<model::BitBtn>(&form.controls[i]);
        built.push_back({controls[i], model::Common(form.controls[i]).name, model::ClassOf(form.controls[i]),
                         button != nullptr ? button->on_click : ""});
    }
    return built;
}

// A bound handler runs inside the dispatch, so its error goes to the error box.
void TForm::Bind(TBitBtn& button, std::function<void(TObject*)> handler)
{
    button.OnClick = [handler = std::move(handler)](TObject* Sender) { RunHandler([&] { handler(Sender); }); };
}

} // namespace forms
