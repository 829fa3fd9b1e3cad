// Writes the application icon as PNG files for the desktop (application menu, file manager):
//   icongen <folder>  ->  <folder>/<n>x<n>/tavrel.png for n = 16, 24, 32, 48, 64, 128, 256
// The images come from the same drawing code as the program's own icon.
#include "res/Images.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (!out.mkpath(folder) || !res::IconImage(IDI_APPICON, size)
                                        .save(out.filePath(folder + QStringLiteral("/tavrel.png")), "PNG")) {
            std::fprintf(stderr, "icongen: cannot write the %d-pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
