// The rail's main button: the download symbol and the title in the on-brand ink, 44 high and as
// wide as it is given, on the accent's save gradient (rest, or hover while the pointer is over
// it; pressing changes nothing) inside a 1-pt light-to-dark inner border and the small shadow.
// The hover change eases over 0.12 s, at once with reduced motion. Disabled it is drawn at 40 %
// and runs nothing. No shortcut and no spoken name of its own: the owner gives it one.
#pragma once

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QLinearGradient>

class SaveButton : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double hoverAmount READ hoverAmount WRITE setHoverAmount)

public:
    static constexpr double buttonHeight = 44;
    static constexpr double radius = 12;
    static constexpr double symbolSize = 16;
    static constexpr double titleSize = 17;
    static constexpr double spacing = 8;
    static constexpr int hoverMs = 120;
    static constexpr const char* symbol = "arrow.down.to.line";

    SaveButton(const QString& title, std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    // 0 at rest, 1 hovered; between while the change eases.
    double hoverAmount() const { return m_hoverAmount; }
    void setHoverAmount(double amount);
    // The fill's two colours as drawn now, and the gradient across `rect`.
    QList<QColor> fillStops() const;
    static QLinearGradient fillGradient(const QRectF& rect, const QList<QColor>& stops);
    // The inner border's top and bottom colours for the scheme.
    static QColor borderTop(bool dark);
    static QColor borderBottom(bool dark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void hoverDidChange() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyShadow();

    double m_hoverAmount = 0;
};
