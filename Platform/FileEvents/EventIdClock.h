// The process-wide clock of file-event ids. Every event the file watcher reports gets an id from
// here, and resume marks are ids from here, so "everything up to id N was dealt with" means the
// same to the watcher, the marks and the watch-folder list.
//
// Ids only grow: the clock never hands out an id at or below one it has shown before. Ids are
// microseconds of wall-clock time wherever the clock is read through now() or after(), so an id
// also tells when it was given: the start-up replay compares it with files' change times, which
// is how changes made while the application was closed are found again. Whoever reads stored
// marks seeds the clock with them first, so that new events always rank above marks saved by an
// earlier run even if the wall clock went back.
#pragma once

#include <QtGlobal>

namespace EventIdClock {

// The latest id handed out (or seeded); 0 before anything happened.
quint64 current();

// A fresh id, above every id current() has returned. Saturates at the top of the range rather
// than wrapping, so the order is never turned around.
quint64 next();

// Raises the clock to at least `floor`; every id handed out afterwards is above it. Lower values
// change nothing.
void seed(quint64 floor);

// The current id, first raised to the wall clock: "everything up to this moment".
quint64 now();

// A fresh id that is at least the wall clock: the id of an event observed right now.
quint64 nextNow();

// The wall clock in microseconds since 1970, the unit of the ids above.
quint64 wallMicros();

}
