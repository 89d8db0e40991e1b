// SPDX-License-Identifier: MIT
// The least a Qt Widgets program with nodnok's window does at start: one 307 x 300 window with
// the same title and one label with text, so that fonts are found and loaded as in nodnok.
// bench/startup times nodnok against it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Вычислиние НОД и НОК"));
    window.resize(307, 300);
    QLabel label(QStringLiteral("Введите 2 целых числа:"), &window);
    label.move(32, 16);
    window.show();
    return QApplication::exec();
}
