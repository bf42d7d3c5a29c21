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
#include <QString>
#include <QStringList>
#include <functional>

namespace UnprivilegedUser {

// True when the caller is not root (run the test here). As root: runs the
// current test as "nobody" through setpriv, records a failure unless it passed
// there, and returns false.
bool runHere();

// True in the child that runHere started (the test running again as nobody).
bool inChild();

// The same for a test of files another account made (a shared folder): as
// root, `prepare` runs in a new folder made the current one, whatever it
// writes is root's with mode 644 (folders 755), the folder itself is given to
// nobody (who may add and rename files there), and the test runs as nobody
// with that folder at preparedFolder(). Not as root, the nearest this account
// can come: `prepare` runs in a temporary folder and its files are made
// read-only (mode 444); the test runs here.
//
//   TEST(Saves, AnotherAccountsFileIsNeverReplaced)
//   {
//       if (!UnprivilegedUser::runHere([] { writeTheFiles(); }))
//           return;
//       Paths::setCurrent(UnprivilegedUser::preparedFolder());
//       ...
//   }
bool runHere(const std::function<void()>& prepare);
QString preparedFolder();

// A folder a group of accounts shares: two accounts (uid 4301 and 4302, each
// with a primary group of its own) are both in the group SharedGroup. As
// root, `prepare` runs in a new folder made the current one; the folder is
// given to the first account and the group, mode 775 (2775 with `setgid`), and
// whatever `prepare` wrote to the first account and the group, mode 664. The
// test then runs `turns` times in a child process, the accounts taking turns
// (turn 0 the first, turn 1 the second, ...) with `umask` (002 by default, as
// accounts with a primary group of their own have it), with that folder at
// preparedFolder(); a failing turn ends the run. Returns the turn in a child,
// TurnsDone in the parent after the turns (so it can check what they left),
// and NotRoot when not run as root (no second account to be: skip the test).
//
//   TEST(Saves, EveryAccountOfTheGroupKeepsWritingIt)
//   {
//       const int turn = UnprivilegedUser::inTurns([] { writeTheFiles(); }, 3);
//       if (turn == UnprivilegedUser::NotRoot) GTEST_SKIP();
//       if (turn == UnprivilegedUser::TurnsDone) { checkTheFiles(); return; }
//       Paths::setCurrent(UnprivilegedUser::preparedFolder());
//       ...
//   }
constexpr unsigned SharedGroup = 4242;
constexpr unsigned GroupAccounts[] = {4301, 4302};
constexpr int TurnsDone = -1;
constexpr int NotRoot = -2;
int inTurns(const std::function<void()>& prepare, int turns, bool setgid = false, unsigned umask = 002);

// What below `folder` (every file and folder, at any depth; links are not
// followed) an account of the group could not use as the account that made it
// does: not of the group SharedGroup, a file the group may not read and write,
// a folder the group may not read, write and enter, or, where `setgid`, a
// folder without the setgid bit. Each as "path uid:gid mode" (octal).
QStringList notTheGroups(const QString& folder, bool setgid);

}  // namespace UnprivilegedUser
