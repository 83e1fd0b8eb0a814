#pragma once
// The least of the About view that the About window needs until the help subsystem's own view
// lands: the application's name in the accent's ink and the version line. It reads its theme
// from the design environment.

#include <QWidget>

class QLabel;

class AboutView : public QWidget
{
public:
    explicit AboutView(QWidget* parent = nullptr);

    // "Version 1.2 (34)"; "Version 1.2" without a build number; "Development build" without a
    // version.
    static QString versionLine(const QString& version, const QString& build);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyTheme();

    QLabel* m_name;
    QLabel* m_version;
};
