// SPDX-License-Identifier: MIT
// The error box of a long paste against that of a short bad text, in the real main window: the
// time from the click on НОД until the box is painted, and from Enter on the box until the window
// is back and painted, as medians over alternating rounds.
//     nodnok-errorbox-bench [ROUNDS [LENGTH]]
// Prints one line per case and the differences long - short.
#include "app/Unit1.h"
#include "forms/qt/qtwidgets.h"
#include "forms/tapplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Watches for the first paint of a modal window other than the main one, then presses Enter on it.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }

    qint64 painted_at = -1;
    qint64 enter_at = -1;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (painted_at < 0 && event->type() == QEvent::Paint && widget != nullptr
            && widget->window() == QApplication::activeModalWidget()) {
            painted_at = clock_.nsecsElapsed();
            QWidget* box = widget->window();
            // After this paint has been flushed to the screen.
            QTimer::singleShot(0, box, [this, box] {
                enter_at = clock_.nsecsElapsed();
                QTest::keyClick(box, Qt::Key_Return);
            });
        }
        return false;
    }

private:
    QElapsedTimer& clock_;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timing {
    double to_box_ms;
    double back_ms;
};

Timing OneRound(TForm1& form, const QString& first)
{
    QWidget* window = forms::Widget(&form);
    forms::Widget(form.Edit1)->setText(first);
    forms::Widget(form.Edit2)->setText(QStringLiteral("5"));
    QApplication::processEvents();
    QElapsedTimer clock;
    BoxCloser closer(clock);
    clock.start();
    QTest::mouseClick(forms::Widget(form.BitBtn1), Qt::LeftButton);
    // The box is gone; the window repaints what it covered.
    window->repaint();
    QApplication::processEvents();
    const qint64 back_at = clock.nsecsElapsed();
    if (closer.painted_at < 0 || closer.enter_at < 0) {
        std::fprintf(stderr, "errorbox: no box was painted\n");
        std::exit(1);
    }
    return {static_cast<double>(closer.painted_at) / 1e6, static_cast<double>(back_at - closer.enter_at) / 1e6};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int length = argc > 2 ? std::atoi(argv[2]) : 1000000;
    forms::Application->Initialize();
    forms::Application->CreateForm(Form1);
    QWidget* window = forms::Widget(Form1);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "errorbox: the window is not shown\n");
        return 1;
    }
    const QString short_text = QStringLiteral("12a");
    const QString long_text(length, QLatin1Char('1'));
    // One unmeasured round of each: fonts and code paths warm for both.
    OneRound(*Form1, short_text);
    OneRound(*Form1, long_text);
    std::vector<double> short_box, long_box, short_back, long_back;
    for (int i = 0; i < rounds; ++i) {
        const bool long_first = i % 2 == 1;
        for (int k = 0; k < 2; ++k) {
            const bool is_long = (k == 0) == long_first;
            const Timing t = OneRound(*Form1, is_long ? long_text : short_text);
            (is_long ? long_box : short_box).push_back(t.to_box_ms);
            (is_long ? long_back : short_back).push_back(t.back_ms);
        }
    }
    const double sb = Median(short_box), lb = Median(long_box), sk = Median(short_back), lk = Median(long_back);
    std::printf("error box, medians of %d alternating rounds (%s platform):\n", rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-30s click to box %8.2f ms   Enter to window back %8.2f ms\n", "short bad text (12a)", sb, sk);
    std::printf("%-30s click to box %8.2f ms   Enter to window back %8.2f ms\n",
                (std::to_string(length) + " characters").c_str(), lb, lk);
    std::printf("%-30s click to box %+8.2f ms   Enter to window back %+8.2f ms\n", "difference long - short", lb - sb,
                lk - sk);
    // The program's own end, while Qt is still there to take the window.
    forms::Application->Terminate();
    return forms::Application->Run();
}
