#pragma once
// The shared-workstation lock flag: record 1 of "server.inf", whose writers store
// only this 2-byte field, so the file is exactly 2 bytes long.
#include <QtGlobal>

struct BloqueioServidor {
    static constexpr int length = 2;
    static constexpr qint16 Livre_ = -1;  // free
    static constexpr qint16 Ocupado = 0;  // taken

    qint16 Livre = Livre_;

    template <class IO> void fields(IO& io) { io.i16(Livre); }
};
