#include "app/program.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    try {
        return kelvane::runKelvane();
    } catch (const std::exception &e) {
        // Nothing below throws on purpose; this is the last stop for what
        // the standard library may throw (out of memory).
        QMessageBox::warning(nullptr, QStringLiteral("Kelvane"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
