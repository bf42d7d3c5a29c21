#pragma once
// Appends to the print-box spool gathered in memory and written in large
// blocks. An append on its own is one write to the file, so that a full disk
// is told at the very box that did not fit; a composer of thousands of boxes
// (a run of cards, a long listing) pays a system call for each. While a Lote
// lives, every append (ImpreCxTxt::GravarCxTxt, to any spool) is kept and
// written a block at a time; concluir() writes the rest. Its composition runs
// no events meanwhile (a progress bar is repainted, not given the event loop),
// so no other window's composition lands in it.
//
// Failures stay as exact as without it: a block that cannot be written closes
// and deletes the partial spool and raises VbError (61, disk full) from the
// append or from concluir(), and later appends to that spool fail too, so a
// document with boxes missing never reaches the printer. What is kept is
// written before the spool is released (closeSpool) or another one is begun;
// a failure there deletes the spool and is raised by the next append to it or
// by concluir(). A Lote left by an exception drops what it kept: the
// composition failed and its spool is not printed.
//
//   ImpreCxTxt::Lote lote;
//   for (...) ImpreCxTxt::GravarCxTxt(caixa);
//   lote.concluir();  // inside the composer's try, as the appends
namespace ImpreCxTxt {

class Lote {
public:
    Lote();
    // Without concluir() and not by an exception, writes what is kept; a
    // failure then deletes the spool and is raised by its next append.
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    // Writes the boxes kept. Raises VbError as an append does.
    void concluir();

private:
    int m_excecoes;
};

}  // namespace ImpreCxTxt
