// SPDX-License-Identifier: MIT
// Reading a form's description into its window, and binding its buttons' handlers.
#include "forms/tform.h"

#include "forms/formreader.h"
#include "forms/qt/text.h"
#include "forms/qt/tformloader.h"
#include "forms/qt/tformwindow.h"

#include <QFile>

namespace forms {

namespace {

// A description is a resource of the program ("TFORM1") or a file (a path, for tests). The
// messages name it by its last part.
struct Source {
    QString path;
    std::string name;
};

Source Locate(std::string_view description)
{
    const std::size_t slash = description.rfind('/');
    if (slash == std::string_view::npos)
        return {QStringLiteral(":/") + FromWindowText(description), std::string(description)};
    return {FromWindowText(description), std::string(description.substr(slash + 1))};
}

} // namespace

TForm::TForm(TObject* /*Owner*/) : window_(std::make_unique<TFormWindow>())
{
}

TForm::~TForm() = default;

void TForm::Close()
{
    window_->close();
}

std::vector<TForm::Built> TForm::Build(std::string_view description, std::string_view class_name)
{
    const Source source = Locate(description);
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("Resource " + source.name + " not found");
    const QByteArray bytes = file.readAll();
    std::vector<Built> built;
    try {
        desc::Document document =
            desc::Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        for (const LoadedControl& loaded : BuildForm(document, class_name, *window_))
            built.push_back({loaded.control, loaded.class_name, loaded.on_click});
        window_->tab_stops_ = std::move(document.tab_stops);
    } catch (const EReadError& error) {
        Fail("Error reading " + source.name + ": " + error.Message());
    }
    window_->description_name_ = source.name;
    return built;
}

void TForm::Finish()
{
    // After the members: a control they miss is the plainer message than a tab stop naming it.
    try {
        SetTabOrder(window_->tab_stops_, *window_);
    } catch (const EReadError& error) {
        Fail("Error reading " + window_->description_name_ + ": " + error.Message());
    }
    window_->tab_stops_.clear();
}

} // namespace forms
