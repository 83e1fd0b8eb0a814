// The page that holds the design mockup, as the capture drives it: load a file, hear when the
// load has finished, evaluate a script and get its answer back. The application's page is a
// headless browser (ChromiumPage); tests give a scripted one.
//
// Everything runs on the main thread: the signals and the answers come from the event loop,
// never from inside the call that asked.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace SpecDiff {

// The answer to one evaluation: the string the script gave, or why there is none.
struct Evaluation
{
    std::optional<QString> string; // when the script's value was a string
    QString error;                 // the page's exception or the page's end, in one line; empty otherwise

    bool operator==(const Evaluation&) const = default;
};

class ContractPage : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ContractPage() override = default;

    // Loads the file at `path` (an existing file). `loaded` follows every finished load of the
    // page, the first and any later one; `broken` when the page cannot go on.
    virtual void open(const QString& path) = 0;
    // Evaluates `script` in the page and hands its value to `answered`, at most once. A page that
    // breaks or is destroyed first never answers.
    virtual void evaluate(const QString& script, std::function<void(const Evaluation&)> answered) = 0;

signals:
    void loaded();
    // One line saying why: no browser, a load that failed, a browser that ended.
    void broken(const QString& why);
};

}
