// Folder panels and confirmations answered from a script, recording what was asked.
#pragma once

#include "BrevixUI/WatchFoldersList/WatchFolderPanels.h"

#include <QList>
#include <QStringList>

#include <deque>

// A test queues `answers`, and each `choose` call logs its panel and start folder before taking
// the front one, so cancelled requests are logged too. Stop-watching confirmations bypass the
// queue and give the same `confirms` value until the test changes it.
class FakePanels : public WatchFolderPanels {
public:
    struct Asked
    {
        Panel panel;
        std::optional<QString> startFolder;
    };

    std::deque<std::optional<Choice>> answers; // none: the user cancels
    QList<Asked> asked;
    bool confirms = true;
    QStringList confirmations;

    std::optional<Choice> choose(Panel panel, const std::optional<QString>& startFolder) override
    {
        asked.append({panel, startFolder});
        // A script that has run out counts as a cancel, like a queued nullopt; front() on an empty
        // deque would be undefined.
        if (answers.empty())
            return std::nullopt;
        std::optional<Choice> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool confirmStopWatching(const QString& name) override
    {
        confirmations << name;
        return confirms;
    }

    QList<Panel> panelsAsked() const
    {
        QList<Panel> panels;
        for (const Asked& one : asked)
            panels << one.panel;
        return panels;
    }
};
