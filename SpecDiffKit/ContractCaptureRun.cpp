/*
 * Drives one mockup page through load, settling pause and one question per scene, moved on by page
 * signals and timers instead of blocking waits. start() hooks up the page, onLoaded() opens a
 * round, and ask() and answered() pass the scene index along until the list runs out. m_round and
 * m_asking together identify the one open question, which is how an overdue answer is told from
 * the current one.
 */
#include "SpecDiffKit/ContractCaptureRun.h"

#include "DesignKit/MainThread.h"

#include <QFileInfo>
#include <QTextStream>

namespace SpecDiff {

ContractCaptureRun::ContractCaptureRun(std::unique_ptr<ContractPage> page, const QString& mockupPath,
                                       QList<Scene> scenes, Completion completion, Failure failure, QTextStream& err,
                                       CaptureLimits limits)
    : m_page(std::move(page))
    , m_scenes(std::move(scenes))
    , m_completion(std::move(completion))
    , m_failure(std::move(failure))
    , m_err(err)
    , m_limits(limits)
{
    DesignKit::requireMainThread("ContractCaptureRun");
    // Single shot matters for m_answerTimer: after the last scene times out nothing restarts or
    // stops it, and a repeating timer would fire again with m_asking at -1 and index m_scenes out
    // of range.
    for (QTimer* timer : {&m_loadTimer, &m_settleTimer, &m_answerTimer})
        timer->setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, [this] {
        // Dividing by 1000.0 keeps fractions: a limit of 2500 ms reads as 2.5 s.
        fail(QStringLiteral("the mockup did not finish loading within %1 s").arg(m_limits.loadMs / 1000.0));
    });
    connect(&m_settleTimer, &QTimer::timeout, this, [this] { ask(0); });
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        // The late answer, if it ever comes, belongs to a finished question and is dropped.
        const int index = m_asking;
        ++m_round;
        sceneLine(m_scenes[index], QStringLiteral("timed out"));
        ask(index + 1);
    });
    // Failures are reported from the event loop, so that the caller holds the run by then.
    QTimer::singleShot(0, this, [this, mockupPath] { start(mockupPath); });
}

ContractCaptureRun::~ContractCaptureRun() = default;

void ContractCaptureRun::start(const QString& mockupPath)
{
    if (!QFileInfo(mockupPath).isFile()) {
        fail(QStringLiteral("no mockup at ") + mockupPath);
        return;
    }
    // Connected before open(), so that no signal of this load can be missed.
    connect(m_page.get(), &ContractPage::loaded, this, &ContractCaptureRun::onLoaded);
    connect(m_page.get(), &ContractPage::broken, this, &ContractCaptureRun::fail);
    m_loadTimer.start(m_limits.loadMs);
    m_page->open(mockupPath);
}

void ContractCaptureRun::onLoaded()
{
    if (m_failed)
        return;
    m_loadTimer.stop();
    // A new load starts the asking over: whatever the page was asked before is no longer its state.
    ++m_round;
    m_asking = -1;
    m_answerTimer.stop();
    // Starting a running timer restarts it: with a 400 ms pause, a second load 300 ms after the
    // first puts the first question 700 ms after the first load.
    m_settleTimer.start(m_limits.settleMs);
}

void ContractCaptureRun::ask(int index)
{
    if (m_failed)
        return;
    // An empty scene list ends here at once, completing with an empty capture.
    if (index >= m_scenes.size()) {
        m_asking = -1;
        m_completion(m_capture);
        return;
    }
    m_asking = index;
    const int round = m_round;
    m_answerTimer.start(m_limits.evaluateMs);
    // The callback may outlive the run, so it holds a guarded pointer, and its own copy of the
    // round because m_round moves on.
    QPointer<ContractCaptureRun> self(this);
    m_page->evaluate(m_scenes[index].script(), [self, round, index](const Evaluation& evaluation) {
        if (self)
            self->answered(round, index, evaluation);
    });
}

void ContractCaptureRun::answered(int round, int index, const Evaluation& evaluation)
{
    DesignKit::requireMainThread("ContractCaptureRun::answered");
    if (m_failed || round != m_round || index != m_asking)
        return;
    m_answerTimer.stop();
    const Scene& scene = m_scenes[index];
    std::optional<ContractDump> dump;
    if (evaluation.string)
        dump = ContractDump::fromJson(evaluation.string->toUtf8());
    // An answer string that does not parse is reported as "no __specDump", as is an answer with
    // neither string nor error; the page's error is quoted only when there was no string.
    if (dump)
        m_capture.store(scene.name, *dump);
    else
        sceneLine(scene, evaluation.error.isEmpty() || evaluation.string ? QStringLiteral("no __specDump")
                                                                          : evaluation.error);
    ask(index + 1);
}

void ContractCaptureRun::fail(const QString& why)
{
    if (m_failed)
        return;
    m_failed = true;
    for (QTimer* timer : {&m_loadTimer, &m_settleTimer, &m_answerTimer})
        timer->stop();
    // Called last, with the flag set and the timers stopped, so nothing of the run is still due
    // when the caller hears of it.
    m_failure(why);
}

void ContractCaptureRun::sceneLine(const Scene& scene, const QString& why)
{
    m_err << "spec: scene " << scene.name << " produced nothing \u2014 " << why << '\n';
    m_err.flush();
}

}
