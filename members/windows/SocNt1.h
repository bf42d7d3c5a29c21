#pragma once
// "Bloco de Notas de Sócios" for one member: the member is chosen through the
// member search, its live notes are listed newest first, and a note is
// written, changed, deleted or previewed. Opened from the main menu, or from
// the notes by date ("Label11" = "1"), which it gives back and asks to
// refresh when it closes after a save.
#include "core/files/Snapshot.h"
#include "core/windows/WindowBase.h"

class MSFlexGrid;
class QLabel;
class QTextEdit;
class Txt;
class WindowRegistry;

class SocNt1 : public WindowBase {
    Q_OBJECT
public:
    explicit SocNt1(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void procurar(Txt* caixa);
    void carregarSocio();
    void confirmar();
    void cancelarEscolha();
    void novaNota();
    void mostrarNota();
    void gravar();
    void apagar();
    void outroSocio();
    void imprimir();
    void fechar();
    void devolver();
    void mostrarPainel();
    void ligar(const char* nome, bool ligado);
    void acrescentarLinha(const QStringList& linha);
    void tirarLinha(const QString& numero);
    double codInt() const;
    double nreg() const;

    HiddenLabel* m_codInt;
    HiddenLabel* m_nreg;
    HiddenLabel* m_label3;
    HiddenLabel* m_label11;
    MSFlexGrid* m_grid2;
    QTextEdit* m_text1;
    Txt* m_data;
    QLabel* m_sb1;
    QWidget* m_frame1;
    // The note on screen as it was read, for the save to tell whether another
    // workstation changed or annulled it meanwhile.
    RecordSnapshot m_lida;
};
