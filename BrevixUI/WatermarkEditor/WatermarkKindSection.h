// The "Watermark type" group's content: the Kind switch (Text, Image, QR), the section of the
// mark's kind under it (each made when first needed and kept, so a round trip through the other
// kinds finds it as it was), and, only while there is a content problem, its line.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QHash>
#include <QWidget>

#include <optional>

class AppModel;
class EditorProblemLine;
class RailSegmentedView;
class WatermarkTextSection;

class WatermarkKindSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int switchAbove = 8;

    static QList<RailOption<Watermark::Kind>> kindOptions();

    WatermarkKindSection(AppModel& model, QWidget* parent = nullptr);

    void apply(const Watermark& mark, const std::optional<QString>& contentProblem, bool announce);
    RailSegmentedView* kindSwitch() const { return m_switch; }
    // The section shown for the kind; none before it was first needed.
    QWidget* section(Watermark::Kind kind) const { return m_sections.value(int(kind)); }
    EditorProblemLine* problemLine() const { return m_line; }

private:
    QWidget* sectionFor(Watermark::Kind kind);

    AppModel& m_model;
    RailSegmentedView* m_switch;
    QHash<int, QWidget*> m_sections;
    WatermarkTextSection* m_text = nullptr;
    EditorProblemLine* m_line;
};
