/*
 * Keeps a pop-up and one stored preference in step. A stored value travels from the read callback
 * through settingsMenuIndex to the selected item, at construction and whenever the store reports a
 * change to the key; a pick travels from the activated signal to the write callback.
 */
#include "BrevixUI/SettingsWindow/Panes/SettingsMenu.h"

#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QSignalBlocker>

// Types must agree before values are compared: stored text "2" does not match a choice holding the
// number 2. When two choices hold the same value, the first wins.
int settingsMenuIndex(const QList<SettingsMenuChoice>& choices, const QVariant& value)
{
    if (!value.isValid())
        return -1;
    for (int i = 0; i < choices.size(); ++i) {
        const QVariant& candidate = choices[i].value;
        if (candidate.typeId() == QMetaType::QString) {
            if (value.typeId() == QMetaType::QString && value.toString() == candidate.toString())
                return i;
        } else if (value.typeId() != QMetaType::QString && value.canConvert<qlonglong>()
                   && value.toLongLong() == candidate.toLongLong()) {
            return i;
        }
    }
    return -1;
}

SettingsMenu::SettingsMenu(const QString& name, QList<SettingsMenuChoice> choices, const QString& key,
                           DefaultsStore& store, std::function<QVariant()> read,
                           std::function<void(const QVariant&)> write, QWidget* parent)
    : PopUpChoice(store, parent), m_choices(std::move(choices)), m_read(std::move(read))
{
    DesignKit::requireMainThread("SettingsMenu");
    setObjectName(QStringLiteral("settings.menu.") + key);
    setAccessibleName(name);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A title longer than the whole row is cut with "…" inside the button, its chevrons kept.
    setMaximumWidth(int(PrefsMetrics::rowWidth));
    for (const SettingsMenuChoice& choice : std::as_const(m_choices))
        addItem(choice.title, choice.value);
    // QComboBox selects its first item when one is added to an empty box, so this must follow the
    // loop; otherwise an unmatched stored value would look like the first choice.
    showStored();
    // Only the user's pick writes; showing the stored value never does.
    connect(this, &QComboBox::activated, this, [this, write = std::move(write)](int index) {
        if (index >= 0 && index < m_choices.size())
            write(m_choices[index].value);
    });
    store.observe(key, this, [this] { showStored(); });
}

void SettingsMenu::showStored()
{
    const int index = settingsMenuIndex(m_choices, m_read());
    if (index == currentIndex())
        return;
    // Keeps currentIndexChanged from reaching listeners when the selection only follows the store.
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}
