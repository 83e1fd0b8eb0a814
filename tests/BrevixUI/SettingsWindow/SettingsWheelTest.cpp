// The wheel over the pickers of the Settings panes that carry them stores nothing: notches and a
// touchpad's many small steps, over every pop-up of Compression and Automatic (the clipboard's
// two shown, a watch folder's own too). The real scroll through the window system, the pane
// moving under the pointer, is the live test's (LiveSettingsWheelTest).
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "DesignKit/Controls/WheelPassesPickers.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void wheelOver(QWidget& picker, QPoint pixels, QPoint angle, int times)
{
    const QPointF at = QRectF(picker.rect()).center();
    for (int i = 0; i < times; ++i) {
        QWheelEvent event(at, picker.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&picker, &event);
    }
}

TEST(SettingsWheel, NoWheelOverAPickerOfCompressionOrAutomaticStoresAnything)
{
    WheelPassesPickers::install();
    QTemporaryDir home;
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = home.filePath(QStringLiteral("Inbox"));
    folder.destination = home.filePath(QStringLiteral("Inbox small"));
    QDir().mkpath(folder.folder);
    QDir().mkpath(folder.destination);

    const struct
    {
        const char* pane;
        int pickers; // at least
    } panes[] = {{"compression", 3}, {"watch", 5}};
    for (const auto& pane : panes) {
        SCOPED_TRACE(pane.pane);
        MemoryDefaultsStore store;
        store.setDouble(TextScale::key, 200);
        store.setString(DefaultsKeys::settingsPane, QString::fromLatin1(pane.pane));
        store.setBool(DefaultsKeys::clipboardWatching, true);
        DefaultsWatchFolderStore(store).save({folder});
        SettingsWindow window(store, {}, nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QList<QComboBox*> pickers = window.findChildren<QComboBox*>();
        ASSERT_GE(pickers.size(), pane.pickers);

        QSignalSpy writes(&store, &DefaultsStore::valueChanged);
        for (QComboBox* picker : pickers) {
            SCOPED_TRACE(picker->objectName().toStdString());
            const int shown = picker->currentIndex();
            wheelOver(*picker, {}, {0, -120}, 3);
            wheelOver(*picker, {}, {0, 120}, 3);
            wheelOver(*picker, {0, -2}, {0, -15}, 60); // a touchpad's small steps
            wheelOver(*picker, {0, 2}, {0, 15}, 60);
            EXPECT_EQ(picker->currentIndex(), shown);
        }
        EXPECT_EQ(writes.count(), 0) << (writes.isEmpty() ? std::string() : writes.first().first().toString().toStdString());
    }
}

}
