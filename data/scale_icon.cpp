// SPDX-License-Identifier: MIT
// Build-time tool: writes the application icon enlarged by a whole factor, each pixel becoming
// a square block, so the larger theme icons stay as crisp as the 32x32 picture they come from.
//     nodnok-scale-icon IN.png FACTOR OUT.png
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: nodnok-scale-icon IN.png FACTOR OUT.png\n", stderr);
        return 2;
    }
    const int factor = std::atoi(argv[2]);
    const QImage in(QString::fromLocal8Bit(argv[1]));
    if (in.isNull() || factor < 1) {
        std::fprintf(stderr, "nodnok-scale-icon: cannot read %s or bad factor %s\n", argv[1], argv[2]);
        return 1;
    }
    // Fast transformation is nearest-neighbour: no pixel of the result is a blend.
    const QImage out = in.convertToFormat(QImage::Format_ARGB32)
                           .scaled(in.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!out.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "nodnok-scale-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
