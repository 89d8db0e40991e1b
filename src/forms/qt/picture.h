// SPDX-License-Identifier: MIT
// Pictures from files and resources, for the controls, the form reader and the application icon.
#pragma once

class QPixmap;
class QString;

namespace forms {

// A picture from a file or resource; a null pixmap if there is none or it cannot be read.
QPixmap ReadPicture(const QString& path);

} // namespace forms
