/*
 * Builds and runs the popup with a mark's sentence and an optional remedy button. The layout sets
 * the panel's size from the wrapped message and the button, and an environment watcher recolours
 * the message when the scheme changes. A click on the remedy and the Return key take the same path
 * through the button's clicked signal, which closes the panel before calling the stored callback.
 * Presses outside the panel reach its own mouse handler, where the opener is dealt with before the
 * popup closes.
 */
#include "BrevixUI/PictureMarks/FileMarkPanel.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PopupOpener.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QAbstractButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A text button drawn as plain text in the accent's ink, flush with the message above it.
class RemedyButton : public QAbstractButton {
public:
    RemedyButton(const QString& label, DefaultsStore& defaults, QWidget* parent)
        : QAbstractButton(parent), m_font(AppFont::apply(this, 13, defaults, Tokens::FontWeight::semibold))
    {
        setText(label);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    // Rounded up to whole pixels, so the last fraction of a letter is not cut off.
    QSize sizeHint() const override
    {
        const UIFont font = m_font->font();
        return QSize(int(std::ceil(font.advance(text()))), int(std::ceil(font.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The font is asked for at each paint and size request instead of being kept as a copy, so
        // both use the current one.
        const UIFont font = m_font->font();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QColor ink = DesignEnvironment::values(this).colors().accent();
        if (isDown())
            ink.setAlphaF(0.7f);
        painter.setPen(ink);
        // Text is placed by its baseline; one ascent down puts the top of the line at the widget's
        // top edge.
        font.draw(painter, QPointF(0, font.ascent()), text());
    }

private:
    AppFont* m_font;
};

}

FileMarkPanel::FileMarkPanel(DefaultsStore& defaults, const QString& message,
                             const std::optional<QString>& remedyLabel, std::function<void()> onRemedy,
                             QWidget* parent)
    : QWidget(parent, Qt::Popup), m_onRemedy(std::move(onRemedy))
{
    setObjectName(QStringLiteral("queue.row.mark.panel"));
    setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    // The panel takes the layout's size hint and follows it, so a message that wraps to more lines
    // makes the panel taller.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_message = new QLabel(message, this);
    m_message->setWordWrap(true); // as many lines as it needs, never cut
    // A message can carry a failure's own words; a label left to detect the format could read
    // something like a tag in them as markup.
    m_message->setTextFormat(Qt::PlainText);
    // 236 less 12 on each side leaves 212 for the text; the fixed width is what the wrapped height
    // is computed from.
    m_message->setFixedWidth(panelWidth - 2 * padding);
    AppFont::apply(m_message, 13, defaults);
    // The message's ink follows the scheme, which may be set on the panel after it is made.
    const auto inkMessage = [this](const EnvironmentValues& values) {
        QPalette text = m_message->palette();
        text.setColor(QPalette::WindowText, values.colors()("text1"));
        m_message->setPalette(text);
    };
    auto* watcher = new EnvironmentWatcher(this);
    connect(watcher, &EnvironmentWatcher::changed, this, inkMessage);
    // The signal covers later changes only, so the first colour is set by hand.
    inkMessage(watcher->values());
    layout->addWidget(m_message, 0, Qt::AlignLeft);

    if (remedyLabel) {
        m_remedy = new RemedyButton(*remedyLabel, defaults, this);
        m_remedy->setAccessibleDescription(QStringLiteral("Changes every file that shares this"));
        connect(m_remedy, &QAbstractButton::clicked, this, [this] {
            // Even with delete-on-close the panel is deleted later through the event loop, so its
            // members can still be read after this call.
            close(); // first the panel goes, then the remedy runs
            if (m_onRemedy)
                m_onRemedy();
        });
        layout->addWidget(m_remedy, 0, Qt::AlignLeft);
    }
}

void FileMarkPanel::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.fillRect(rect(), colours("panel"));
    painter.setPen(colours("borderStrong"));
    // A one-pixel line is centred on its path; moving in by half a pixel puts it on the outermost
    // row of pixels instead of across the edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void FileMarkPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a remedy, Return falls through to the base class and the panel stays open.
        if (m_remedy) {
            m_remedy->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void FileMarkPanel::mousePressEvent(QMouseEvent* event)
{
    // This must come before the base handler, which closes a popup when the press lies outside it.
    PopupOpener::keepClosingClick(this, event, m_opener);
    QWidget::mousePressEvent(event);
}
