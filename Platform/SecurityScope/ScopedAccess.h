#pragma once
// A holder of access to user files and folders: it starts access to paths, remembers each one
// granted, and stops them all at once, also when it is destroyed, so that every granted start is
// matched by exactly one stop. Each holder belongs to one owner and is used on one thread only.
//
// Linux has no sandbox to ask: the standard gate grants access to a path while something is
// there and has nothing to release, but the holder keeps its accounts the same way, so owners
// (and the counts they report) behave alike whatever the gate.

#include <QString>
#include <QStringList>

#include <functional>

class ScopedAccess
{
public:
    struct Gate
    {
        std::function<bool(const QString&)> start;
        std::function<void(const QString&)> stop;

        static Gate standard();
    };

    ScopedAccess();
    explicit ScopedAccess(Gate gate);
    ~ScopedAccess();
    ScopedAccess(const ScopedAccess&) = delete;
    ScopedAccess& operator=(const ScopedAccess&) = delete;

    // Counts the call, asks the gate, and remembers the path when access is granted. A refused
    // path is never stopped.
    bool begin(const QString& path);
    // Stops each open path, first to last, once per granted start.
    void endAll();

    // The gate's answers for many paths, asked away from the holder's thread (a walk of
    // thousands of dropped files stats each one): `ask` runs on any thread with a copy of the
    // holder's `gate()` (the standard gate is safe there), `keep` then counts and remembers
    // them on the holder's own thread as that many `begin` calls would have.
    struct Grants
    {
        QStringList granted; // in the order asked
        int asked = 0;
    };
    static Grants ask(const Gate& gate, const QStringList& paths);
    void keep(const Grants& grants);
    const Gate& gate() const { return m_gate; }

    // The paths granted and not yet stopped, in the order started; one granted twice is here twice.
    const QStringList& open() const { return m_open; }
    int openCount() const { return int(m_open.size()); }
    // Every begin ever made on this holder, granted or not.
    int beginCount() const { return m_beginCount; }

private:
    Gate m_gate;
    QStringList m_open;
    int m_beginCount = 0;
};
