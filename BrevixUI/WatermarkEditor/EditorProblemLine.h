// The editor's refusal: a filled warning circle and the message, 11 px (following the text scale)
// medium, in "dangerInk", 6 below what it follows. The whole sentence is shown, wrapped onto as
// many lines as the column needs (a file name wider than the column is broken inside), so the
// reason is never cut off. Without a message it stays one line high (so nothing moves when a
// problem comes or goes) and is hidden from assistive technology. A new message takes the height
// of its own lines. A new message is announced;
// the first one shown and a cleared one are not.
#pragma once

#include "DesignKit/Controls/TextBlock.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DefaultsStore;

class EditorProblemLine : public QWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr int spaceAbove = 6;
    static constexpr int spacing = 6;
    static constexpr const char* symbol = "exclamationmark.circle.fill";

    EditorProblemLine(std::optional<QString> text, DefaultsStore& store, QWidget* parent = nullptr);

    const std::optional<QString>& text() const { return m_text; }
    // Shows the message (none: empty); a message that differs from the one shown is announced,
    // unless the owner is still putting its view up (`announce` false).
    void setText(const std::optional<QString>& text, bool announce = true);
    // The message's lines as drawn in a line `width` wide (none without a message).
    QStringList shownLines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIFont font() const;
    double lineHeight() const;
    TextBlock block(double width) const;
    void followAccessibility();

    std::optional<QString> m_text;
    DefaultsStore& m_store;
};
