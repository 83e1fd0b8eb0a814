// A scripted page for the capture's tests: it loads when told, answers each script with what the
// test's script function gives (or never, for none), from the event loop as a real page does,
// and records the scripts in the order asked and how many were outstanding at once.
#pragma once

#include "SpecDiffKit/ContractPage.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class FakeContractPage : public SpecDiff::ContractPage
{
public:
    struct Record
    {
        QStringList opened;
        QStringList scripts;
        int outstanding = 0;
        int mostOutstanding = 0;
    };

    using Answer = std::function<std::optional<SpecDiff::Evaluation>(const QString& script)>;

    // `record` outlives the page (the capture owns and destroys the page).
    FakeContractPage(Record& record, Answer answer, bool loadsOnOpen = true)
        : m_record(record), m_answer(std::move(answer)), m_loadsOnOpen(loadsOnOpen)
    {
    }

    void open(const QString& path) override
    {
        m_record.opened.append(path);
        if (breaksOnOpen)
            breakWith(*breaksOnOpen);
        else if (m_loadsOnOpen)
            finishLoad();
    }

    void evaluate(const QString& script, std::function<void(const SpecDiff::Evaluation&)> answered) override
    {
        m_record.scripts.append(script);
        m_record.mostOutstanding = std::max(m_record.mostOutstanding, ++m_record.outstanding);
        const std::optional<SpecDiff::Evaluation> answer = m_answer(script);
        if (!answer)
            return;
        QTimer::singleShot(1, this, [this, answered, evaluation = *answer] {
            --m_record.outstanding;
            answered(evaluation);
        });
    }

    void finishLoad()
    {
        QTimer::singleShot(1, this, [this] { emit loaded(); });
    }
    void breakWith(const QString& why)
    {
        QTimer::singleShot(1, this, [this, why] { emit broken(why); });
    }

    // When set, the page breaks with this line instead of loading.
    std::optional<QString> breaksOnOpen;

private:
    Record& m_record;
    Answer m_answer;
    bool m_loadsOnOpen;
};

// An answer that is the given string.
inline SpecDiff::Evaluation stringAnswer(const QString& text)
{
    return SpecDiff::Evaluation{text, {}};
}
