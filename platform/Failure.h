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

struct Failure {
    int number = 0;
    QString text;

    explicit operator bool() const { return !text.isEmpty(); }
};

// A Failure raised through callers that expect a VbError (a record file that
// cannot be read, deep inside a job): a VbError of the failure's number for
// those that test the number, and the failure's own text wherever it is shown.
struct RaisedFailure : VbError {
    explicit RaisedFailure(const Failure& f) : VbError(f.number, f.text), failure(f) {}
    Failure failure;
};
