#pragma once
// For tests: makes the n-th record write, the n-th whole-file save or the n-th
// read fail as the disk would (a full disk for writes, an input/output error for
// reads), so a change that must survive a failure is tried at each of its writes
// in turn, in the process under test and without a process-wide file-size limit
// (tests/support/FileSizeLimit.h stays for the real full disk).
//
//   WriteFaults fault(3);   // the third record write from here fails
//   const Failure f = posting.run();
//
// Counts run from the object's creation, in any file; its end clears them. The
// writers ask before each operation: RecordFile for record writes and positioned
// reads, WholeFileWriter (and so saveWholeFile) once per save, at its commit,
// WholeFiles::syncToDisk at each sync.
class WriteFaults {
public:
    struct Counts {
        int recordWrite = 0;    // the n-th record write fails; 0 for none
        int wholeFileSave = 0;  // the n-th whole-file save fails; 0 for none
        int read = 0;           // the n-th positioned read of a record file fails; 0 for none
        int sync = 0;           // the n-th sync of a written file to the disk finds it full; 0 for none
    };

    explicit WriteFaults(int recordWrite) : WriteFaults(Counts{recordWrite, 0, 0, 0}) {}
    explicit WriteFaults(Counts counts);
    ~WriteFaults();
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    // Called before every record write, in any file, until cleared with null: a
    // crash test's child counts the writes and kills itself at one.
    static void setRecordWriteHook(void (*hook)());
    // Called before every rename of a finished file over its name (each
    // whole-file save, each unpacked entry moving in), until cleared with null.
    static void setRenameHook(void (*hook)());
    static void beforeRename();

    // For the writers: true when this operation is the one that must fail.
    static bool recordWriteFails();
    static bool wholeFileSaveFails();
    static bool readFails();
    static bool syncFails();
};
