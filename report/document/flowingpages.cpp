#include "report/document/flowingpages.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace kelvane {

namespace {

QFont footFont(QPagedPaintDevice &device)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return QFont(font, &device);
}

// A copy of `source` laid out for `width` × `pageHeight` pages on `device`,
// with a page break before each paragraph numbered in `moved`.
std::unique_ptr<QTextDocument> layOut(const QTextDocument &source, QPagedPaintDevice &device, qreal width,
                                      qreal pageHeight, const QList<int> &moved)
{
    std::unique_ptr<QTextDocument> doc(source.clone());
    for (const int number : moved) {
        const QTextBlock block = doc->findBlockByNumber(number);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
    // At the device's resolution, so that fonts are measured as printed.
    doc->documentLayout()->setPaintDevice(&device);
    doc->setTextWidth(width);
    doc->setPageSize(QSizeF(width, pageHeight));
    return doc;
}

// What must move to the next page, as the paragraph numbers to break
// before, to keep the first unit after paragraph `after` that runs over a
// page break whole: a paragraph of the text flow, or a row of a table
// (the first paragraph of each of its cells; the layout would split the
// row's cells between the pages). Empty when nothing runs over a break.
QList<int> firstStraddling(QTextDocument &doc, qreal pageHeight, int after)
{
    QAbstractTextDocumentLayout &layout = *doc.documentLayout();
    const auto pageOf = [pageHeight](qreal y) { return static_cast<int>(std::floor(y / pageHeight)); };
    const auto straddles = [&](const QRectF &r) {
        return r.height() > 0 && r.height() < pageHeight && pageOf(r.top()) != pageOf(r.bottom() - 0.5);
    };
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            for (int row = 0; row < table->rows(); ++row) {
                QRectF extent;
                QList<int> firsts;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    if (cell.row() != row || cell.column() != column)
                        continue;  // the rest of a spanning cell
                    QTextBlock block = doc.findBlock(cell.firstPosition());
                    firsts.append(block.blockNumber());
                    for (; block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                        extent |= layout.blockBoundingRect(block);
                }
                if (!firsts.isEmpty() && firsts.first() > after && straddles(extent))
                    return firsts;
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.isValid() && block.blockNumber() > after && straddles(layout.blockBoundingRect(block)))
            return {block.blockNumber()};
    }
    return {};
}

} // namespace

QString pageNumberText(int number, int total)
{
    return QStringLiteral("Page %1 of %2").arg(number).arg(total);
}

qreal FlowingPages::footHeight(QPagedPaintDevice &device)
{
    return QFontMetricsF(footFont(device), &device).height() * 2.0;
}

void paintPageNumber(QPainter &painter, QPagedPaintDevice &device, int number, int total)
{
    const QFont font = footFont(device);
    const qreal line = QFontMetricsF(font, &device).height();
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0x4d, 0x5b, 0x6b));
    painter.drawText(QRectF(0, device.height() - line, device.width(), line), Qt::AlignRight | Qt::AlignBottom,
                     pageNumberText(number, total));
    painter.restore();
}

FlowingPages::FlowingPages(const QTextDocument &source, QPagedPaintDevice &device, const QString &overlayImage,
                           Overlay overlay)
    : m_device(device), m_overlay(std::move(overlay))
{
    const qreal width = device.width();
    m_pageHeight = device.height() - footHeight(device);
    // A paragraph that runs over a page break moves to the next page as a
    // whole: the text layout draws a paragraph that reaches into a page
    // with the line above the page's top edge too, clipped away on paper
    // but present in a PDF's text layer, where a reader found every such
    // line twice. A table row moves whole the same way. Each move shifts
    // what follows, so one at a time, on a fresh layout; the paragraphs
    // and rows are a few lines each.
    QList<int> moved;
    m_document = layOut(source, device, width, m_pageHeight, moved);
    for (QList<int> more = firstStraddling(*m_document, m_pageHeight, -1); !more.isEmpty() && moved.size() < 5000;
         more = firstStraddling(*m_document, m_pageHeight, moved.last())) {
        moved += more;
        m_document = layOut(source, device, width, m_pageHeight, moved);
    }
    if (!overlayImage.isEmpty() && m_overlay) {
        for (QTextBlock block = m_document->begin(); block.isValid() && m_overlayArea.isNull(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat() && format.toImageFormat().name() == overlayImage) {
                    const QRectF r = m_document->documentLayout()->blockBoundingRect(block);
                    m_overlayArea = QRectF(0, r.top(), width, r.height());
                    break;
                }
            }
        }
    }
}

FlowingPages::~FlowingPages() = default;

int FlowingPages::pageCount() const { return m_document->pageCount(); }

void FlowingPages::paintPage(QPainter &painter, int page, int number, int total) const
{
    const QRectF visible(0, page * m_pageHeight, m_device.width(), m_pageHeight);
    painter.save();
    painter.translate(0, -visible.top());
    painter.setClipRect(visible);
    // A line that starts exactly on the page's bottom edge belongs to the
    // next page: the layout's clip leaves both edges out by half a pixel.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    if (!m_overlayArea.isNull() && visible.intersects(m_overlayArea)) {
        painter.setFont(m_document->defaultFont());
        m_overlay(painter, m_overlayArea);
    }
    painter.restore();
    paintPageNumber(painter, m_device, number, total);
}

} // namespace kelvane
