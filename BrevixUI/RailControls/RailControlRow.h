// One labelled line of a settings surface, 32 high (or the name's line, when the text scale makes
// that taller): the name (13 pt, "text1"),
// after an 8 × 8 dot in the accent's ink when the value is this picture's own (no dot, no gap
// otherwise), an ⓘ when the row has help, then room, then the trailing control. The name is one
// spoken element ("Picture quality", or "Picture quality, this picture’s own" when marked; the
// dot itself is silent). The trailing control needs no hover words: the row names it. When the
// name and the control do not fit one line (large text), the control takes a line of its own
// under the name, at the trailing edge, and the row grows by that line.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class InfoButton;
class RailTextLine;

// The row's name: the optional dot and the words, spoken as one.
class RailRowName : public QWidget {
    Q_OBJECT

public:
    static constexpr int markSide = 8;
    static constexpr int spacing = 6;
    static constexpr const char* ownSuffix = ", this picture\u2019s own";

    RailRowName(const QString& label, bool marked, DefaultsStore& store, QWidget* parent = nullptr);

    bool isMarked() const { return m_mark != nullptr; }
    QWidget* mark() const { return m_mark; }
    RailTextLine* text() const { return m_text; }

private:
    QWidget* m_mark = nullptr;
    RailTextLine* m_text;
};

class RailControlRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 32;
    static constexpr int spacing = 12;
    static constexpr double labelSize = 13;
    static constexpr const char* trailingExemption = "the row draws this control's name in words beside it";

    // `trailing` is made once by the owner and taken over.
    RailControlRow(const QString& label, std::optional<ControlHelp> help, bool marked, QWidget* trailing,
                   DefaultsStore& store, QWidget* parent = nullptr);

    RailRowName* name() const { return m_name; }
    InfoButton* infoButton() const { return m_info; } // none without help
    QWidget* trailing() const { return m_trailing; }
    // The control has a line of its own at the current width.
    bool isWrapped() const { return m_wrapped; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Lines
    {
        bool wrapped = false;
        int nameLine = 0;
        int height = 0;
    };
    Lines linesFor(int width) const;
    void relayout();

    bool m_wrapped = false;
    RailRowName* m_name = nullptr;
    InfoButton* m_info = nullptr;
    QWidget* m_trailing = nullptr;
};
