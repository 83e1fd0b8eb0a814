/*
 * Small questions answered from the preferences store, the focus window, the process environment
 * and the application's identity. Nothing is kept between calls, so each one sees the values of
 * that moment.
 */
#include "BrevixUI/Signals/Notifier.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Process/TestRunner.h"

#include <QGuiApplication>
#include <QWindow>

namespace Notifier {

bool boolValue(const QString& key, bool defaultValue, const DefaultsStore& store)
{
    const QVariant value = store.value(key);
    // toBool alone would also turn a stored number 1 into true; the type test sends it to the
    // default.
    return value.typeId() == QMetaType::Bool ? value.toBool() : defaultValue;
}

bool windowOfOursHasFocus()
{
    // qGuiApp is null in a process without a GUI application, which has no focus to ask about.
    if (!qGuiApp || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus->isVisible() && !(focus->windowStates() & Qt::WindowMinimized);
}

bool isUnderTests(const QProcessEnvironment& environment, bool markedByTestMain)
{
    return environment.contains(QStringLiteral("XCTestConfigurationFilePath"))
        || environment.contains(QStringLiteral("XCTestSessionIdentifier")) || markedByTestMain;
}

bool isUnderTests() { return isUnderTests(QProcessEnvironment::systemEnvironment(), TestRunner::isMarked()); }

bool canNotify() { return !AppIdentity::identifier().isEmpty() && AppIdentity::isInstalled(); }

}
