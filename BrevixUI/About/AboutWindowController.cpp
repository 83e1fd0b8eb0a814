#include "BrevixUI/About/AboutWindowController.h"

#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Stage/AppIcon.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Bundle/VersionLine.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget>& held()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget* make(DefaultsStore& store, std::optional<QColor> systemAccent)
{
    // A dialog's window to the desktop, as a desktop's About windows are: closed and moved, never
    // minimised or maximised.
    auto* window = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("about"));
    window->setWindowTitle(QString::fromLatin1(AboutWindowController::windowTitle));
    // Closing hides the window; the next request shows the same one where it was left.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The theme as the preferences choose it now, without an accent of its own.
    DesignEnvironment::setDesignKitTheme(window, BrevixTokens::theme(std::nullopt, store, systemAccent));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new AboutView(store, VersionLine::of(AppIdentity::version(), AppIdentity::buildNumber()),
                               Stage::runsFromAppBundle(), Acknowledgements::ofThisBuild(), window);
    layout->addWidget(view);
    // The view's own size, fixed, and fitted again when the text size changes; on a screen too
    // small for it the page scrolls inside the room there is.
    const auto fit = [window, view] { window->setFixedSize(WindowPlacement::sizeWithinArea(*window, view->sizeHint())); };
    fit();
    TextScale::follow(window, store, fit);
    // Escape closes it, as it closes other small windows (the acknowledgements, a dialog of their
    // own, take their Escape first).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    return window;
}

}

namespace AboutWindowController {

void show(DefaultsStore& store, std::optional<QColor> systemAccent)
{
    DesignKit::requireMainThread("AboutWindowController::show");
    QPointer<QWidget>& window = held();
    const bool made = !window;
    if (made)
        window = make(store, systemAccent);
    // Centred once, when made; afterwards it keeps the frame it has.
    WindowPlacement::showInFront(*window, made);
    // Not on Acknowledgements, which Qt's activation picks (and keeps once pressed).
    ReadingOrder::giveKeysToWindow(window);
}

QWidget* window()
{
    DesignKit::requireMainThread("AboutWindowController::window");
    return held().data();
}

}
