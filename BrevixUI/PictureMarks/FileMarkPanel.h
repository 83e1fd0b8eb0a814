#pragma once
// The small panel a file mark opens: its sentence, wrapped to the panel's 236 pt, and, when the
// row offers one, the remedy as a text button in the accent's ink. A Qt::Popup: a click outside
// or Escape closes it; Return presses the remedy.

#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class QLabel;
class QAbstractButton;

class FileMarkPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 236;
    static constexpr int padding = 12;
    static constexpr int spacing = 8;

    FileMarkPanel(DefaultsStore& defaults, const QString& message, const std::optional<QString>& remedyLabel,
                  std::function<void()> onRemedy, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_message; }
    QAbstractButton* remedyButton() const { return m_remedy; } // none without a remedy label

    // A click outside the panel on this widget closes the panel and goes no further: the mark's
    // own button, whose click would otherwise open the panel again at once.
    void setOpener(QWidget* opener) { m_opener = opener; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_message = nullptr;
    QAbstractButton* m_remedy = nullptr;
    std::function<void()> m_onRemedy;
    QWidget* m_opener = nullptr;
};
