#include "BrevixUI/About/TokenLabel.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"


TokenLabel::TokenLabel(const QString& text, double points, Tokens::FontWeight weight, QString token,
                       DefaultsStore& store, QWidget* parent, bool monospacedDigits)
    : QLabel(parent)
    , m_token(std::move(token))
{
    // Names and notices are shown as written, never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    AppFont::apply(this, points, store, weight, monospacedDigits);
    // The ink follows the window's scheme and theme wherever the label ends up.
    auto* watcher = new EnvironmentWatcher(this);
    connect(watcher, &EnvironmentWatcher::changed, this, [this] { applyInk(); });
    applyInk();
}

void TokenLabel::applyInk()
{
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, DesignEnvironment::values(this).colors()(m_token));
    setPalette(ink);
}
