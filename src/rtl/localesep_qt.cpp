// SPDX-License-Identifier: MIT
#include "rtl/localesep.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstddef>

namespace rtl {

char LocaleDecimalSeparator()
{
    const QByteArray symbol = QLocale::system().decimalPoint().toUtf8();
    // The view borrows the local array's bytes, which live until the call has returned a plain
    // char.
    return DecimalSeparatorFromSymbol({symbol.constData(), static_cast<std::size_t>(symbol.size())});
}

} // namespace rtl
