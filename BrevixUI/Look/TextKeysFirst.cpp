#include "BrevixUI/Look/TextKeysFirst.h"

#include "DesignKit/MainThread.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Before Qt matches a key against the shortcuts it asks the focused widget whether it wants the
// key itself (a shortcut-override event); accepting that event on the field's behalf delivers
// the key to the field as an ordinary key press instead.
class ShortcutOverrideFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !object->isWidgetType()
            || !TextKeysFirst::isEditableText(static_cast<QWidget*>(object)))
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (TextKeysFirst::qualifies(key))
            event->accept();
        // A lone Alt stays the field's: taken here, it never reaches the window, where the menu
        // bar would take the keyboard at its release (and the letters typed next).
        if (TextKeysFirst::isLoneAlt(key)) {
            event->accept();
            return true;
        }
        return false;
    }
};

}

namespace TextKeysFirst {

void install()
{
    DesignKit::requireMainThread("TextKeysFirst::install");
    static QPointer<ShortcutOverrideFilter> installed;
    if (installed || !qApp)
        return;
    installed = new ShortcutOverrideFilter(qApp);
    installed->setObjectName(QStringLiteral("textKeysFirst"));
    qApp->installEventFilter(installed);
}

bool qualifies(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    return (mods & (Qt::ControlModifier | Qt::AltModifier)) && !(mods & Qt::MetaModifier);
}

bool isLoneAlt(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Alt && (event.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool isEditableText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // The line edit inside a spin box or combo box follows its owner.
        if (auto* spin = qobject_cast<const QAbstractSpinBox*>(line->parentWidget()))
            return !spin->isReadOnly();
        if (auto* combo = qobject_cast<const QComboBox*>(line->parentWidget()))
            return combo->isEditable() && !line->isReadOnly();
        return !line->isReadOnly();
    }
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

}
