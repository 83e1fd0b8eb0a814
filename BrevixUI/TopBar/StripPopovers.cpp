/*
 * Builds the contents of the strip's popovers at the moment one is opened. The shared base takes
 * over the opener's theme and scheme, then each subclass fills content() with its own widgets. The
 * note's labels get their colours from the popover's environment, once during construction and
 * again whenever it changes.
 */
#include "BrevixUI/TopBar/StripPopovers.h"

#include "BrevixUI/Features/FeaturesWindow.h"
#include "BrevixUI/Features/FeaturesWindowController.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"

#include <QLabel>
#include <QVBoxLayout>

StripPopover::StripPopover(int width, int padding, int spacing, QWidget* opener)
    : RailPopover(width, padding, spacing, opener)
{
    // Qt deletes the popover once it accepts a close, so each opening needs a new one and a holder
    // needs a guarded pointer, as TopBar has in its QPointer members.
    setAttribute(Qt::WA_DeleteOnClose);
    setOpener(opener);
    // The opener's theme and scheme, whatever the popup window would inherit elsewhere.
    if (opener) {
        const EnvironmentValues values = DesignEnvironment::values(opener);
        DesignEnvironment::setDesignKitTheme(this, values.designKitTheme);
        DesignEnvironment::setColorScheme(this, values.colorScheme);
    }
}

const QString LockPopover::headline = QStringLiteral("Your photos never leave your computer");
const QString LockPopover::detail = QStringLiteral("Your pictures never leave this computer.");

// The width passed down is the column with padding on both sides: 228 + 2 * 16 = 260.
LockPopover::LockPopover(DefaultsStore& store, QWidget* opener)
    : StripPopover(columnWidth + 2 * padding, padding, spacing, opener)
{
    setObjectName(QStringLiteral("toolbar.lock.note"));
    const auto text = [this](const QString& words, double size, Tokens::FontWeight weight, DefaultsStore& store) {
        auto* label = new QLabel(words, this);
        // Keeps Qt from guessing that a text holding markup characters is rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true); // a longer text wraps within the column
        label->setFixedWidth(columnWidth);
        AppFont::apply(label, size, store, weight);
        content()->addWidget(label, 0, Qt::AlignLeft);
        return label;
    };
    m_headline = text(headline, 15, Tokens::FontWeight::medium, store);
    m_detail = text(detail, 13, Tokens::FontWeight::regular, store);
    // The inks follow the theme and scheme, which are set on the popover after its labels exist.
    const auto ink = [this](const EnvironmentValues& values) {
        for (auto [label, token] : {std::pair{m_headline, "text1"}, std::pair{m_detail, "text2"}}) {
            // Works on a copy of the label's palette and changes one role, so the others stay as
            // they were.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, values.colors()(QString::fromLatin1(token)));
            label->setPalette(palette);
        }
    };
    auto* watcher = new EnvironmentWatcher(this);
    connect(watcher, &EnvironmentWatcher::changed, this, ink);
    // The first colours are set by hand, since the connection brings only later changes.
    ink(watcher->values());
}

FeaturesPopover::FeaturesPopover(DefaultsStore& store, QWidget* opener) : StripPopover(side, 0, 0, opener)
{
    setObjectName(QStringLiteral("toolbar.features"));
    m_frame = new QWidget(this);
    m_frame->setFixedSize(side, side);
    auto* layout = new QVBoxLayout(m_frame);
    // A layout's default margins would shrink the catalogue; with none, and no padding in the
    // popover, it gets the whole 560 square.
    layout->setContentsMargins(0, 0, 0, 0);
    m_catalogue = new FeaturesWindow(store, FeaturesWindowTab::features, std::nullopt, side, side,
                                     FeaturesWindowController::guidePageMaker(), m_frame);
    layout->addWidget(m_catalogue);
    content()->addWidget(m_frame);
}
