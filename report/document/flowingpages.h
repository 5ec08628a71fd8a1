#pragma once

// Text that runs over as many pages as it needs (the calculation sheet, a
// job's summary), laid out for one device's page with a line at the foot
// of each page for its number, "Page 2 of 5". Laid out once; the page
// count is known before the first page is painted, so a document of
// several parts can number its pages as one.

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace kelvane {

// "Page 2 of 5".
QString pageNumberText(int number, int total);

// Paints "Page n of m" at the foot of the device's current page, inside
// its margins.
void paintPageNumber(QPainter &painter, QPagedPaintDevice &device, int number, int total);

class FlowingPages {
public:
    // Paints over the area an image of the source reserves (its name in
    // `overlayImage`), in document coordinates.
    using Overlay = std::function<void(QPainter &, const QRectF &)>;

    // Lays a copy of `source` out for `device`'s page, less the foot line.
    FlowingPages(const QTextDocument &source, QPagedPaintDevice &device, const QString &overlayImage = {},
                 Overlay overlay = {});
    ~FlowingPages();
    FlowingPages(const FlowingPages &) = delete;
    FlowingPages &operator=(const FlowingPages &) = delete;

    int pageCount() const;

    // Paints page `page` (from 0) on the device's current page, with
    // "Page number of total" at its foot.
    void paintPage(QPainter &painter, int page, int number, int total) const;

    // The height of the foot line the layout leaves free, in device pixels.
    static qreal footHeight(QPagedPaintDevice &device);

private:
    std::unique_ptr<QTextDocument> m_document;
    QPagedPaintDevice &m_device;
    qreal m_pageHeight = 0;
    QRectF m_overlayArea;
    Overlay m_overlay;
};

} // namespace kelvane
