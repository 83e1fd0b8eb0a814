// What the mockup answers for one scene, and what a capture gathers over all scenes.
//
// The page's answer is JSON: {"facts": {tag: fact, ...}, "window": {"width", "height"}}, "window"
// optional. It is read strictly: a missing "facts", a fact that lacks one of its seven keys or a
// window without both measures makes the whole answer unreadable, so a half-described scene is
// never compared as if it were complete.
#pragma once

#include "SpecDiffKit/SpecDiffFinding.h"
#include "SpecDiffKit/SpecFact.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace SpecDiff {

struct ContractDump
{
    SpecFacts facts;
    std::optional<WindowFact> window;

    bool operator==(const ContractDump&) const = default;

    static std::optional<ContractDump> fromJson(const QByteArray& json);
};

// A capture's result: the facts of every scene that answered (an empty map counts), and the
// window of those whose answer had one. A scene that did not answer has neither.
struct ContractCapture
{
    std::map<QString, SpecFacts> facts;
    std::map<QString, WindowFact> windows;

    bool operator==(const ContractCapture&) const = default;

    // Stores a scene's answer; a later answer for the same name replaces the earlier one.
    void store(const QString& scene, const ContractDump& dump);
};

}
