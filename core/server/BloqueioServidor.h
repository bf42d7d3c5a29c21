#pragma once
// The shared-workstation lock flag: record 1 of "server.inf", whose writers store
// only this 2-byte field, so a free lock leaves the file exactly 2 bytes long.
//
// Workstations running this program add, beside the flag that every workstation
// reads, what the flag alone cannot tell:
// - while one of them holds the lock, the file goes on after the flag with
//   `Dono`, the holder's name (host and process), and the holder keeps an
//   operating-system lock on the byte `BytePosse`; freeing the lock cuts the
//   file back to the flag. A taken flag with `Dono` behind it but no lock on
//   `BytePosse` was left by a holder that died: the OS dropped its lock.
// - every test-and-set of the flag happens under a lock on `ByteGuarda`.
// Both bytes lie far past the end of the file, so the locks never keep a
// workstation that only knows the flag from reading or writing it.
#include <QtGlobal>

struct BloqueioServidor {
    static constexpr int length = 2;
    static constexpr qint16 Livre_ = -1;  // free
    static constexpr qint16 Ocupado = 0;  // taken

    static constexpr qint64 ByteGuarda = qint64(1) << 30;
    static constexpr qint64 BytePosse = ByteGuarda + 1;
    static constexpr int DonoMaximo = 128;  // bytes of `Dono` read back

    qint16 Livre = Livre_;

    template <class IO> void fields(IO& io) { io.i16(Livre); }
};
