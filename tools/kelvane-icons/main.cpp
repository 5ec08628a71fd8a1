// kelvane-icons: writes the program's icon as the PNG files a desktop
// looks for, one per size, from the same drawing the windows show.
//   kelvane-icons OUT-FOLDER NAME SIZE...  →  OUT-FOLDER/SIZE/NAME.png

#include "shared/icons/icons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelvane-icons OUT-FOLDER NAME SIZE...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        const QString folder = out.filePath(QString::number(size));
        if (size <= 0 || !QDir().mkpath(folder)
            || !kelvane::programIconImage(size).save(QDir(folder).filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "kelvane-icons: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
