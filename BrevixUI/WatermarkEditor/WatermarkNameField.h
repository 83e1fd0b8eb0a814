// The Name group's content: the "Watermark name" field (placeholder "Name") over its problem
// line, which is always there so the field never moves. A name problem draws a 2 px "dangerInk"
// outline inside the field's border (taking no clicks) and its message in the line. Typing writes
// the name through the model, which keeps only a real change; the field is never echoed into
// while the user types in it.
#pragma once

#include <QWidget>

#include <optional>

class AppModel;
class EditorProblemLine;
class PlanRefresh;
class RailField;

class WatermarkNameField : public QWidget {
    Q_OBJECT

public:
    static constexpr double outlineWidth = 2;
    static constexpr double outlineRadius = 8;

    WatermarkNameField(AppModel& model, PlanRefresh* refresh, QWidget* parent = nullptr);

    void apply(const QString& name, const std::optional<QString>& problem, bool announce);
    RailField* field() const { return m_field; }
    QWidget* outline() const { return m_outline; }
    EditorProblemLine* problemLine() const { return m_line; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RailField* m_field;
    QWidget* m_outline;
    EditorProblemLine* m_line;
};
