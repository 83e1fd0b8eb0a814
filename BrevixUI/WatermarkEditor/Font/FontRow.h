// The family and face pop-ups of a mark's font, side by side (the face 96 wide, 8 apart), with a
// note under them when the stored face is not installed. Running the pointer over either open
// list previews the face under it; closing the list ends the preview. The row writes the stored
// name only when the user picks. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/WatermarkEditor/Font/FontRowPlan.h"

#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class HighlightingPopUp;
class QLabel;

class FontRow : public QWidget {
    Q_OBJECT

public:
    using Preview = std::function<void(const std::optional<QString>&)>;

    static constexpr int faceWidth = 96;
    static constexpr int spacing = 8;
    static constexpr int noteSpacing = 4;
    static constexpr double noteSize = 11;

    FontRow(RailBinding<QString> font, std::optional<QString> appFaceName, Preview onPreview, DefaultsStore& store,
            FontCatalogue catalogue = FontCatalogue::installed(), QWidget* parent = nullptr);

    // Follows the stored name.
    void refresh();

    const FontRowPlan& plan() const { return m_plan; }
    HighlightingPopUp* familyPopUp() const { return m_family; }
    HighlightingPopUp* facePopUp() const { return m_face; }
    QLabel* note() const { return m_note; }

private:
    void write(const std::optional<QString>& name);
    void preview(const std::optional<QString>& name);

    RailBinding<QString> m_font;
    std::optional<QString> m_appFaceName;
    Preview m_onPreview;
    FontCatalogue m_catalogue;
    FontRowPlan m_plan;
    HighlightingPopUp* m_family;
    HighlightingPopUp* m_face;
    QLabel* m_note;
};
