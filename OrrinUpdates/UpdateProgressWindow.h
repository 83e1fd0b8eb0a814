// The download's progress, laid out as the application's alerts (UpdateWindowLayout): "Downloading
// <release>…" in bold, a bar from 0 to `steps` under it, and Cancel. Cancel, Escape and the
// window's close button each report canceled() once.
#pragma once

#include <QDialog>

class QProgressBar;

class UpdateProgressWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int steps = 1000;
    static constexpr int barWidth = 320;

    explicit UpdateProgressWindow(const QString& releaseTitle, QWidget* parent = nullptr);

    int value() const;
    int maximum() const { return steps; }
    // Held to 0...steps.
    void setValue(int value);

    void reject() override;

signals:
    void canceled();

private:
    QProgressBar* m_bar;
};
