// The compression effort: Fast, Balanced or Thorough as one segmented choice, with a line on what
// it costs and gains for the format in effect. The effort is always the batch's in the batch
// scope, even while an extra output is selected (outputs carry none of their own), but the hint
// follows the edited output's format. In the picture scope it sets the picture's own effort and
// then shows the batch's with a way back. The title row shows only under the quality controls.
#pragma once

#include "BrevixCore/Settings/EncoderEffort.h"
#include "BrevixUI/AppModel/RailScope.h"
#include "BrevixUI/Rail/RailSectionBody.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"

class DefaultsStore;
class RailControlRow;
class RailHint;
class RailOwnCount;
class RailOwnNote;

class EffortSection : public RailSectionBody {
    Q_OBJECT

public:
    static constexpr const char* probeTag = "rail.effort.segment";

    EffortSection(AppModel& model, DefaultsStore& store, RailScope scope, bool showsTitle, QWidget* parent = nullptr);

    RailControlRow* titleRow() const;          // none without a title
    RailSegmented<EncoderEffort>* choice() const;
    RailHint* hint() const;                    // none for formats without one
    RailOwnCount* ownCount() const;            // batch scope, when pictures have their own effort
    RailOwnNote* ownNote() const;              // picture scope, when the picture has its own effort

protected:
    QList<RailPiece> pieces() override;

private:
    // The effort shown and the format its hint is for.
    EncoderEffort shownEffort() const;
    OutputFormat hintFormat() const;
    QWidget* makeChoice();

    DefaultsStore& m_store;
    RailScope m_scope;
    bool m_showsTitle;
};
