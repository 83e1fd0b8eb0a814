#include "BrevixUI/SettingsWindow/Panes/CompressionPane.h"

#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixCore/Json/StoredNames.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace CompressionPane {

const QList<PickerItem>& profileItems()
{
    static const QList<PickerItem> items{
        {QStringLiteral("Keep the original profile"), QStringLiteral("keepOriginalProfile")},
        {QStringLiteral("Convert to sRGB"), QStringLiteral("convertToSRGB")},
    };
    return items;
}

const QList<PickerItem>& chromaItems()
{
    static const QList<PickerItem> items{
        {QStringLiteral("Auto"), QStringLiteral("auto")},
        {QStringLiteral("4:4:4"), QStringLiteral("4:4:4")},
        {QStringLiteral("4:2:2"), QStringLiteral("4:2:2")},
        {QStringLiteral("4:2:0"), QStringLiteral("4:2:0")},
    };
    return items;
}

const QList<PickerItem>& metadataItems()
{
    static const QList<PickerItem> items{
        {QStringLiteral("Nothing"), QStringLiteral("nothing")},
        {QStringLiteral("Copyright only"), QStringLiteral("copyrightOnly")},
        {QStringLiteral("All but location"), QStringLiteral("allButLocation")},
        {QStringLiteral("Everything"), QStringLiteral("everything")},
    };
    return items;
}

std::optional<int> indexOf(const QList<PickerItem>& items, const QString& stored)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].value == stored)
            return int(i);
    return std::nullopt;
}

namespace {

// A menu-style picker: its label is the row's, spoken but not drawn; it is as wide as its longest
// item, at most the row. An empty store shows what the recipe defaults read; a stored text outside the list shows
// no item as chosen (and the recipe defaults read their default).
QComboBox* picker(DefaultsStore& store, const QString& label, const QString& key, const QList<PickerItem>& items,
                  const QString& fallback)
{
    auto* combo = new PopUpChoice(store);
    combo->setObjectName(QStringLiteral("settings.compression.") + key);
    combo->setMaximumWidth(int(PrefsMetrics::rowWidth));
    for (const PickerItem& item : items)
        combo->addItem(item.title, item.value);
    combo->setAccessibleName(label);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo->setFocusPolicy(Qt::TabFocus);
    auto show = [&store, combo, key, items, fallback] {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(indexOf(items, store.stringValue(key).value_or(fallback)).value_or(-1));
    };
    show();
    QObject::connect(combo, &QComboBox::activated, combo, [&store, key, items](int chosen) {
        if (chosen >= 0 && chosen < items.size())
            store.setString(key, items[chosen].value);
    });
    store.observe(key, combo, show);
    return combo;
}

PrefsGroup* group(PrefsPane& pane, const QString& title, bool divided, DefaultsStore& store)
{
    auto* block = new PrefsGroup(title, divided, store);
    pane.addContent(block);
    return block;
}

} // namespace

void fill(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();
    auto row = [&store](PrefsGroup* block, const QString& label, std::optional<ControlHelp> help, QWidget* control) {
        block->addContent(new PrefsRow(label, std::move(help), control, store));
    };
    auto toggle = [&window](const QString& label, const QString& key, bool fallback) {
        return window.boolSwitch(label, key, fallback);
    };

    PrefsGroup* when = group(pane, QStringLiteral("When"), false, store);
    row(when, QStringLiteral("On drop"), std::nullopt, toggle(QStringLiteral("On drop"), DefaultsKeys::compressOnDrop, true));
    const QString headroom = QStringLiteral("Check what each photo can take");
    row(when, headroom,
        ControlHelp(QStringLiteral("Tests each photo afterwards and says where it softens"),
                    QStringLiteral("After a batch finishes, the app quietly tests each photo and says where it softens, "
                                   "or where you could go lower and save more. It never changes anything on its own."),
                    QStringLiteral("what-the-app-tells-you")),
        toggle(headroom, DefaultsKeys::measuresQualityHeadroom, false));

    PrefsGroup* colour = group(pane, QStringLiteral("Colour"), true, store);
    row(colour, QStringLiteral("Profile"), std::nullopt,
        picker(store, QStringLiteral("Profile"), DefaultsKeys::colourHandling, profileItems(),
               storedNameText(DropPrefs::colourHandling(store))));

    PrefsGroup* jpeg = group(pane, QStringLiteral("JPEG"), true, store);
    row(jpeg, QStringLiteral("Colour detail"), std::nullopt,
        picker(store, QStringLiteral("Colour detail"), DefaultsKeys::chromaSubsampling, chromaItems(),
               storedNameText(DropPrefs::chromaSubsampling(store))));
    row(jpeg, QStringLiteral("Progressive"), std::nullopt,
        toggle(QStringLiteral("Progressive"), DefaultsKeys::progressiveJPEG, true));

    PrefsGroup* resizing = group(pane, QStringLiteral("Resizing"), true, store);
    row(resizing, QStringLiteral("Sharpen after resizing"), std::nullopt,
        toggle(QStringLiteral("Sharpen after resizing"), DefaultsKeys::sharpenAfterResize,
               true));

    PrefsGroup* png = group(pane, QStringLiteral("PNG"), true, store);
    row(png, QStringLiteral("Reduce colours"),
        ControlHelp(QStringLiteral("Often 60–80% off a logo, with no colour lost"),
                    QStringLiteral("Often 60–80% off a logo, and no colour is lost. Skipped when it would not help."),
                    QStringLiteral("png-colours")),
        toggle(QStringLiteral("Reduce colours"), DefaultsKeys::reducePNGColours, true));

    PrefsGroup* metadata = group(pane, QStringLiteral("Metadata"), true, store);
    row(metadata, QStringLiteral("Keep"), std::nullopt,
        picker(store, QStringLiteral("Keep"), DefaultsKeys::metadataKeep, metadataItems(),
               storedNameText(DropPrefs::metadataKeep(store))));
}

} // namespace CompressionPane
