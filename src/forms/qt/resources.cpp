// SPDX-License-Identifier: MIT
// The program's resources are Qt resources under the names the program asks for (":/TFORM1");
// a name with a "/" is a file, as the backend's tests give their descriptions.
#include "forms/backend.h"
#include "forms/qt/text.h"

#include <QFile>

static void InitFormsResources()
{
    // The layer is a static library; its pictures must be registered by hand.
    Q_INIT_RESOURCE(forms);
}

namespace forms::backend {

std::optional<std::string> ResourceBytes(std::string_view name)
{
    static const bool registered = (InitFormsResources(), true);
    (void)registered;
    const bool is_path = name.find('/') != std::string_view::npos;
    QFile file(is_path ? FromWindowText(name) : QStringLiteral(":/") + FromWindowText(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace forms::backend
