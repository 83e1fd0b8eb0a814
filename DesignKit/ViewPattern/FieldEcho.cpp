#include "DesignKit/ViewPattern/FieldEcho.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace FieldEcho {

bool isBeingEdited(const QWidget* field)
{
    if (!field)
        return false;
    const QWidget* focus = field->window()->focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

bool setText(QLineEdit* field, const QString& text)
{
    if (!field || isBeingEdited(field) || field->text() == text)
        return false;
    field->setText(text);
    return true;
}

bool setPlainText(QPlainTextEdit* field, const QString& text)
{
    if (!field || isBeingEdited(field) || field->toPlainText() == text)
        return false;
    field->setPlainText(text);
    return true;
}

}
