/*
 * Builds the same half-red logo twice, as literal SVG text and as a PDF painted through Qt into
 * memory.
 */
#include "LogoFixtures.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray LogoFixtures::svg()
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
                             "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>\n");
}

QByteArray LogoFixtures::pdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, which completes the PDF before the
        // bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, so 100 units cover half the 200-point
        // page.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 100, 100), Qt::red);
    }
    return bytes;
}
