#include "shared/icons/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace kelvane {
namespace {

// Images are drawn on a 32-unit grid and scaled, so each size is crisp.
using Drawing = std::function<void(QPainter &)>;

QIcon drawnIcon(const Drawing &draw)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor kInk(0x2b, 0x3a, 0x4a);
const QColor kPaper(0xfb, 0xfb, 0xf8);

void drawPage(QPainter &p)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(26, 10);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 10), QPointF(26, 10)}));
    p.setPen(QPen(QColor(0x8a, 0x99, 0xa8), 1.4));
    for (int y = 15; y <= 24; y += 3)
        p.drawLine(QPointF(11, y), QPointF(22, y));
}

void drawFolder(QPainter &p)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(0xe8, 0xb6, 0x4a));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(15, 11);
    back.lineTo(27, 11);
    back.lineTo(27, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xf6, 0xd2, 0x7a));
    p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(8, 15), QPointF(31, 15), QPointF(27, 26)}));
}

void drawDisk(QPainter &p)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(0x3d, 0x6f, 0xb6));
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 4, 13, 9));
    p.setBrush(QColor(0x3d, 0x6f, 0xb6));
    p.drawRect(QRectF(17, 6, 3, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 17, 16, 11));
}

void drawPrinter(QPainter &p)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(0xa9, 0xb4, 0xbf));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(QColor(0x8a, 0x99, 0xa8), 1.2));
    p.drawLine(QPointF(12, 23), QPointF(20, 23));
    p.drawLine(QPointF(12, 26), QPointF(20, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xb0, 0x5a));
    p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
}

void drawProgram(QPainter &p)
{
    p.setPen(Qt::NoPen);
    QLinearGradient sky(0, 0, 0, 32);
    sky.setColorAt(0, QColor(0x5b, 0xa7, 0xe0));
    sky.setColorAt(1, QColor(0x23, 0x63, 0xa8));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // the room
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(16, 6), QPointF(26, 15)}));
    p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(9, 26), QPointF(23, 26), QPointF(23, 13)}));
    // the thermometer
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14.5, 11, 3, 10), 1.5, 1.5);
    p.drawEllipse(QPointF(16, 22), 2.6, 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x3b, 0x2f));
    p.drawRect(QRectF(15.3, 15, 1.4, 6));
    p.drawEllipse(QPointF(16, 22), 1.7, 1.7);
}

struct ThemedImage {
    const char *key;
    const char *themeName;
    void (*draw)(QPainter &);
};

constexpr ThemedImage kToolbarImages[] = {
    {"New", "document-new", drawPage},
    {"Open", "document-open", drawFolder},
    {"Save", "document-save", drawDisk},
    {"Print", "document-print", drawPrinter},
};

} // namespace

QIcon programIcon()
{
    static const QIcon icon = drawnIcon(drawProgram);
    return icon;
}

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    drawProgram(p);
    return image;
}

QIcon toolbarIcon(const QString &key)
{
    for (const auto &image : kToolbarImages) {
        if (key == QLatin1String(image.key))
            return QIcon::fromTheme(QLatin1String(image.themeName), drawnIcon(image.draw));
    }
    return {};
}

} // namespace kelvane
