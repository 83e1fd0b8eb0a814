// The Advanced disclosure of the preset editor's Metadata section: a heading line (a chevron,
// right while closed and down while open, "Advanced" in 13 semibold "text2", room, then "Sensible
// unless you know why not" in 13 "text3") over its rows, shown only while open. A click on the
// heading or Space flips it; it is one Tab stop and needs no hover label, its heading and caption
// are drawn. It keeps no state of its own: the owner's flag says whether it is open.
#pragma once

#include <QAbstractButton>

#include <functional>

class DefaultsStore;

class AdvancedDisclosure : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int headingHeight = 28;
    static constexpr int chevronSize = 12;
    static constexpr int spacing = 8;
    static constexpr const char* exemption = "the disclosure draws its heading and its caption";
    static inline const QString title = QStringLiteral("Advanced");
    static inline const QString caption = QStringLiteral("Sensible unless you know why not");

    AdvancedDisclosure(bool isOpen, std::function<void(bool)> setOpen, DefaultsStore& store, QWidget* parent = nullptr);

    bool isOpen() const { return isChecked(); }
    // The owner's value, shown without calling the setter back.
    void setOpen(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> m_setOpen;
    DefaultsStore& m_store;
    bool m_quiet = false;
};
