#pragma once
// Tests that need a user who cannot do everything (a read-only file, a folder
// that cannot be listed or written) still run when the suite runs as root, as
// it does in CI: the test runs again in a child process of the same test
// program, as the user "nobody", and the child's result becomes the test's.
//
//   TEST(RecordFile, ReadOnlyFileReadsButRefusesWrites)
//   {
//       if (!UnprivilegedUser::runHere())
//           return;  // ran as nobody in a child; its result is reported
//       ...
//   }
namespace UnprivilegedUser {

// True when the caller is not root (run the test here). As root: runs the
// current test as "nobody" through setpriv, records a failure unless it passed
// there, and returns false.
bool runHere();

// True in the child that runHere started (the test running again as nobody).
bool inChild();

}  // namespace UnprivilegedUser
