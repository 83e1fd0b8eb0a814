// The About page's row that opens the acknowledgements: "Acknowledgements", the library count and
// a chevron on a 32-point rounded plate (taller when the text's line needs it) ("controlRest", a 1-point "border" inside). One accessible
// button, "Acknowledgements, 29 libraries"; a Tab stop; no hover tip (it says what it does).
#pragma once

#include <QAbstractButton>

class DefaultsStore;

class AcknowledgementsRow : public QAbstractButton
{
public:
    static constexpr int rowHeight = 32;
    static constexpr double radius = 12;

    AcknowledgementsRow(qsizetype count, DefaultsStore& store, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_count;
    DefaultsStore& m_store;
};
