#pragma once
// Why something the user asked for did not happen: the error number as users
// know it (see VbError; 0 when there is none) and the Portuguese text to show.
// An empty text means success.
//
// One rule for failures, everywhere:
// - raise a VbError where the system numbers the error (53 file not found, 61
//   disk full, ...): the caller that shows it turns the number into its text;
// - return a Failure where the user must learn why: the text is ready to show,
//   and every window shows it the same way (MsgBox);
// - return a bare bool only where the caller has nothing to tell (a lookup that
//   finds nothing, a lock still held elsewhere whose message the caller owns).
// A save that returns false and leaves its caller to show a generic text breaks
// the rule: return the reason instead.
#include "platform/VbError.h"

#include <QString>
#include <QStringList>

struct Failure {
    int number = 0;
    QString text;

    explicit operator bool() const { return !text.isEmpty(); }
};

// Failures of files that were raised, kept until they are told. A failure of
// the file layer must never end in a catch that turns it into an empty list, a
// short list or zeros: so each one raised is noted here, a message that shows
// its text marks it told, and the event boundary tells whatever is left untold
// when the event ends (and a test fails on it). A caller that may truly go on
// without the file says so with tolerate().
namespace FailureLog {
// By RaisedFailure, as it is made (any thread).
void noteRaised(const Failure& f);
// By the one function that shows messages: every noted failure whose text the
// message holds is told.
void noteTold(const QString& message);
// A caller that caught `f` and goes on without the file on purpose.
void tolerate(const Failure& f);
// By the event boundary: forget what earlier events left (an event begins),
// and take the texts of the failures noted since that nobody told.
void clear();
QStringList takeUntold();
}  // namespace FailureLog

// A Failure raised through callers that expect a VbError (a record file that
// cannot be read, deep inside a job): a VbError of the failure's number for
// those that test the number, and the failure's own text wherever it is shown.
// Where a caller words a caught VbError, ErrosNomes::Texto gives this text.
struct RaisedFailure : VbError {
    explicit RaisedFailure(const Failure& f) : VbError(f.number, f.text), failure(f) { FailureLog::noteRaised(f); }
    Failure failure;
};

// Runs `action`; a failure of a file it raises comes back as the Failure to
// return (it stays noted until the caller's message tells it).
template <class Action> Failure failureOf(Action&& action)
{
    try {
        action();
        return {};
    } catch (const RaisedFailure& e) {
        return e.failure;
    }
}
