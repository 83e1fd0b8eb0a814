// The capture of the design contract: the mockup loaded in a page, then each scene asked in
// turn for its dump ("JSON.stringify(window.__specDump(<harness>))"), the answers gathered into
// a ContractCapture.
//
// Steps: the mockup must be a file; the page loads it; from each finished load on, after a
// short settling pause, the scenes are asked strictly one after another (the next only after the
// previous answered or timed out). A scene whose answer is not a readable dump writes one line on
// standard error ("spec: scene NAME produced nothing — " and why) and is left out. After the last
// scene the completion runs. A later load of the page (one that navigates by itself) asks again
// from the first scene, and completes again.
//
// The run owns its page, and with it the browser: destroying the run ends both.
#pragma once

#include "SpecDiffKit/ContractDump.h"
#include "SpecDiffKit/ContractPage.h"
#include "SpecDiffKit/SpecDiffScene.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QTextStream;

namespace SpecDiff {

struct CaptureLimits
{
    int settleMs = 400;     // after a finished load, before the first scene
    int loadMs = 30000;     // from the start until the first finished load
    int evaluateMs = 10000; // for one scene's answer
};

class ContractCaptureRun : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const ContractCapture&)>;
    // One line: why the capture cannot go on (no mockup, no browser, no load in time, a dead
    // browser). After it nothing more is called.
    using Failure = std::function<void(const QString&)>;

    // Starts at once; `err` gets the per-scene lines.
    ContractCaptureRun(std::unique_ptr<ContractPage> page, const QString& mockupPath, QList<Scene> scenes,
                       Completion completion, Failure failure, QTextStream& err, CaptureLimits limits = {});
    ~ContractCaptureRun() override;

private:
    void start(const QString& mockupPath);
    void onLoaded();
    void ask(int index);
    void answered(int round, int index, const Evaluation& evaluation);
    void fail(const QString& why);
    void sceneLine(const Scene& scene, const QString& why);

    std::unique_ptr<ContractPage> m_page;
    QList<Scene> m_scenes;
    Completion m_completion;
    Failure m_failure;
    QTextStream& m_err;
    CaptureLimits m_limits;
    ContractCapture m_capture;
    QTimer m_loadTimer;
    QTimer m_settleTimer;
    QTimer m_answerTimer;
    int m_round = 0; // the load the scenes are being asked for; answers of an earlier one are dropped
    int m_asking = -1;
    bool m_failed = false;
};

}
