// The two controls of a list row: the tick box and the thumbnail. Neither is a Tab stop (the list
// is one, and its keys act on the row at its cursor); both still answer the pointer and assistive
// technology.
#pragma once

#include <QCheckBox>

struct ThemedColor;
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

// The row's tick box: the design system's green when ticked (the desktop has no standard green),
// disabled without an action, spoken "Select " and the file name. Clicking reports through
// `clicked`; the box keeps showing what its owner sets until the owner sets the new state.
class RowTickBox : public QCheckBox {
    Q_OBJECT

public:
    static constexpr double side = 16;
    static constexpr double radius = 4;
    static QString exemption()
    {
        return QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");
    }

    explicit RowTickBox(QWidget* parent = nullptr);

    // The box's side: 16 at 100 %, grown with the row's words.
    void setSide(double side);
    double boxSide() const { return m_side; }
    QRectF boxRect() const;
    // The edge of an unticked box: the quietest that stands 3 : 1 from the list it lies on.
    static QColor edge(const ThemedColor& colours);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double m_side = side;
};

// The row's thumbnail: the picture filling a rounded square over "photoMat". With an open
// action it is a button ("Open " and the file name) that opens on a click, or on Return or Space
// when it has the keys; without one it is a picture that ignores those keys.
class RowThumbnail : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 4;
    static QString exemption() { return QStringLiteral("a thumbnail opens its picture, and the pointer says it can be clicked"); }

    explicit RowThumbnail(QWidget* parent = nullptr);

    void setImage(const std::optional<QImage>& image);
    // Asked for the picture each time the thumbnail is painted, in place of the image set: a
    // list asks its thumbnail cache only for the rows in view. A null image draws none.
    void setSource(std::function<QImage()> source);
    // The picture painted now: the source's answer, else the image set.
    std::optional<QImage> shownImage() const;
    void setFileName(const QString& fileName);
    // onOpen for a plain click, Return, Space and the accessible press; onClick gets the
    // modifiers of a click and decides (the row routes toggles and Meta-clicks).
    void setActions(std::function<void()> onOpen, std::function<void(Qt::KeyboardModifiers)> onClick);

    bool canOpen() const { return bool(m_onOpen); }
    QString accessibleLabel() const;
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<QImage> m_image;
    std::function<QImage()> m_source;
    QString m_fileName;
    std::function<void()> m_onOpen;
    std::function<void(Qt::KeyboardModifiers)> m_onClick;
};
