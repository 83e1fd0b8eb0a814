// DKFieldFrame: the painted frame of the design kit's entry fields (see FieldFramePlan) around a
// row of stock widgets, one of which is the editor: a frameless line edit or plain-text edit, so
// input methods, selection, copy and paste and the editing keys work as everywhere on the
// desktop. The editor is the frame's one Tab stop; its focus draws the accent border. Assistive
// technology reads the editor, named by the label and described by the error, else the hint.
#pragma once

#include "DesignKit/Controls/FieldFramePlan.h"

#include <QWidget>

class QHBoxLayout;

class DKFieldFrame : public QWidget {
    Q_OBJECT

public:
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    std::optional<QString> hint() const { return m_hint; }
    void setHint(std::optional<QString> hint);
    std::optional<QString> error() const { return m_error; }
    void setError(std::optional<QString> error);

    QWidget* editor() const { return m_editor; }
    bool isFocused() const;
    FieldFramePlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    DKFieldFrame(const QString& label, bool multiline, QWidget* parent);

    // The row inside the box, 8 px between its items, where a field puts its widgets.
    QHBoxLayout* row() const { return m_row; }
    // The editor among them; called once.
    void setEditor(QWidget* editor);
    // Sets fonts and colours of the field's stock widgets for the environment.
    virtual void applyEnvironment(const EnvironmentValues& env) = 0;
    // Colours an editor or label in the design's tokens: its text, placeholder and a clear ground.
    static void tint(QWidget* widget, const QColor& text, const QColor& placeholder);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    FieldFramePlan planFor(double width, double height) const;
    void placeContent();
    void describe();
    void belowChanged();

    QString m_label;
    std::optional<QString> m_hint;
    std::optional<QString> m_error;
    bool m_multiline;
    QWidget* m_content;
    QHBoxLayout* m_row;
    QWidget* m_editor = nullptr;
};
