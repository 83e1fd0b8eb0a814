#include "BrevixUI/PictureMarks/FileMarkPanel.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

FileMarkPanel::FileMarkPanel(DefaultsStore& defaults, const QString& message,
                             const std::optional<QString>& remedyLabel, std::function<void()> onRemedy,
                             QWidget* parent)
    : QWidget(parent, Qt::Popup), m_onRemedy(std::move(onRemedy))
{
    setObjectName(QStringLiteral("queue.row.mark.panel"));
    setFixedWidth(panelWidth);
    const ThemedColor colours = DesignEnvironment::values(parent).colors();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_message = new QLabel(message, this);
    m_message->setWordWrap(true); // as many lines as it needs, never cut
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFixedWidth(panelWidth - 2 * padding);
    AppFont::apply(m_message, 13, defaults);
    QPalette text = m_message->palette();
    text.setColor(QPalette::WindowText, colours("text1"));
    m_message->setPalette(text);
    layout->addWidget(m_message, 0, Qt::AlignLeft);

    if (remedyLabel) {
        m_remedy = new QPushButton(*remedyLabel, this);
        m_remedy->setFlat(true);
        m_remedy->setFocusPolicy(Qt::TabFocus);
        m_remedy->setCursor(Qt::PointingHandCursor);
        m_remedy->setAccessibleDescription(QStringLiteral("Changes every file that shares this"));
        AppFont::apply(m_remedy, 13, defaults, Tokens::FontWeight::semibold);
        QPalette ink = m_remedy->palette();
        ink.setColor(QPalette::ButtonText, colours.accent());
        m_remedy->setPalette(ink);
        connect(m_remedy, &QPushButton::clicked, this, [this] {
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
    const QPoint global = event->globalPosition().toPoint();
    if (!rect().contains(event->position().toPoint()) && m_opener
        && QRect(m_opener->mapToGlobal(QPoint(0, 0)), m_opener->size()).contains(global))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}
