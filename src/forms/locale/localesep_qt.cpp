// SPDX-License-Identifier: MIT
#include "forms/locale/localesep.h"

#include "calc/convert.h"

#include <QLocale>
#include <QString>

namespace forms {

// Passes Qt's decimal symbol as UTF-8 to the shared calc conversion, which chooses the character
// returned.
char LocaleDecimalSeparator()
{
    const QByteArray symbol = QLocale::system().decimalPoint().toUtf8();
    // The cast is needed because braces reject narrowing from Qt's signed size.
    return calc::DecimalSeparatorFromSymbol({symbol.constData(), static_cast<std::size_t>(symbol.size())});
}

} // namespace forms
