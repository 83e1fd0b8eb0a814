// The Quality group's body: the quality as a number and a word with its slider, "Fit under a
// size" with the size field, and below them the compression effort where the format takes one.
// PNG has no quality to choose, so its group holds only the effort. In the batch scope it edits
// the edited output (the selected extra output, else the batch), and a slider drag is one
// "Quality" undo step; in the picture scope it edits the picture's own values, marks the rows
// that are its own and shows the batch's value under each with a way back to it.
//
// The size field is brought in line with the target in effect when the group appears and
// whenever that target changes, without writing anything back.
#pragma once

#include "BrevixUI/AppModel/RailScope.h"
#include "BrevixUI/Rail/RailSectionBody.h"

#include <optional>

class DefaultsStore;
class EffortSection;
class RailControlRow;
class RailOwnCount;
class RailOwnNote;
class RailSlider;
class RailTargetField;
class RailValue;
class SettingsSwitch;
class TargetSizeRow;

class QualitySection : public RailSectionBody {
    Q_OBJECT

public:
    QualitySection(AppModel& model, DefaultsStore& store, RailScope scope, RailTargetField& field,
                   QWidget* parent = nullptr);

    RailControlRow* valueRow() const;
    RailValue* value() const;
    RailSlider* slider() const;
    RailOwnCount* ownCount() const;       // batch scope
    RailOwnNote* qualityNote() const;     // picture scope, own quality
    RailControlRow* fitRow() const;
    SettingsSwitch* fitSwitch() const;
    TargetSizeRow* targetRow() const;     // while a target is set
    RailOwnNote* targetNote() const;      // picture scope, own target
    EffortSection* effort() const;        // for formats that take an effort

protected:
    void willSync() override;
    QList<RailPiece> pieces() override;

private:
    void followTarget();
    QWidget* makeSlider();
    QWidget* makeFitRow(bool marked);
    void addQualityPieces(QList<RailPiece>& list);
    void addTargetPieces(QList<RailPiece>& list);

    DefaultsStore& m_store;
    RailScope m_scope;
    RailTargetField& m_field;
    std::optional<qint64> m_seenTarget;
};
