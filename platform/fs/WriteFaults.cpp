/*
 * Keeps one process-wide set of countdowns and hooks, which the writers' questions consume as they
 * ask, so a chosen operation fails once.
 */
#include "platform/fs/WriteFaults.h"

namespace {

// The count still to go before each kind fails; 0 when it never does.
WriteFaults::Counts g_left;
void (*g_recordWriteHook)() = nullptr;
void (*g_renameHook)() = nullptr;

// From 3, two calls give false and the third true; at 0 the count stays put, so later operations
// succeed.
bool strike(int& left) { return left > 0 && --left == 0; }

}  // namespace

WriteFaults::WriteFaults(Counts counts) { g_left = counts; }

// Hooks stay set; only the counts go.
WriteFaults::~WriteFaults() { g_left = {}; }

void WriteFaults::setRecordWriteHook(void (*hook)()) { g_recordWriteHook = hook; }

void WriteFaults::setRenameHook(void (*hook)()) { g_renameHook = hook; }

void WriteFaults::beforeRename()
{
    if (g_renameHook)
        g_renameHook();
}

bool WriteFaults::recordWriteFails()
{
    // Runs before the countdown, so the hook also sees the write that will fail.
    if (g_recordWriteHook)
        g_recordWriteHook();
    return strike(g_left.recordWrite);
}

bool WriteFaults::wholeFileSaveFails() { return strike(g_left.wholeFileSave); }

bool WriteFaults::readFails() { return strike(g_left.read); }

bool WriteFaults::syncFails() { return strike(g_left.sync); }
