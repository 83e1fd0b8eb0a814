// The text section's entry: the token text field in its rounded frame and, under it, the chip row
// (©, ®, ™, Year and the "Add" menu). A chip inserts at the field's caret while the field is being
// edited, and otherwise appends to the end of the mark's text. Follows the app model's edit.
// Main thread.
#pragma once

#include <QWidget>

class AppModel;
class TokenInserter;
class TokenTextField;

class TokenTextEntry : public QWidget {
    Q_OBJECT

public:
    static constexpr int fieldHeight = 30; // at least: its line and 3 above and below when larger text needs more
    static constexpr int fieldPadding = 8;
    static constexpr int rowGap = 8;

    TokenTextEntry(AppModel& model, QWidget* parent = nullptr);

    TokenTextField* field() const { return m_field; }
    TokenInserter* inserter() const { return m_inserter; }
    QWidget* chipRow() const { return m_chips; }

    // What every chip and menu item calls: at the caret when the field takes it, else appended.
    void insert(const QString& text);
    // The mark's text with `inserted` at its end, trimmed of spaces and tabs.
    static QString appended(const QString& text, const QString& inserted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int frameHeight() const;
    void place();

    AppModel& m_model;
    TokenInserter* m_inserter;
    TokenTextField* m_field;
    QWidget* m_chips;
};
