// The cancelled members' window (Soc92): its defaults and reason lists, the
// print orders and the readmission of a member.
#include "OCX/Vindal/ChBx.h"
#include "core/listing/ConsultaSocios.h"
#include "core/server/Serv.h"
#include "core/windows/ControlTable.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/soc.h"
#include "listings/model/SociosAnulados.h"
#include "listings/windows/ListagemEspecial.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

using namespace WindowParts;

// Fills the date boxes and the four reason lists before the user asks for anything. The first date
// runs from 1 January of the current year and the other from 1900, both up to today.
void ListagemEspecial::carregarAnulados()
{
    const QDate hoje = Clock::today();
    escrever(QStringLiteral("Txt2"), QStringLiteral("01-01-") + QString::number(hoje.year()));
    escrever(QStringLiteral("Txt3"), Regional::formatDate(hoje));
    escrever(QStringLiteral("Txt4"), QStringLiteral("01-01-1900"));
    escrever(QStringLiteral("Txt5"), Regional::formatDate(hoje));
    // Nothing else is started from the main window while this one is open.
    if (soc* principal = soc::instance())
        principal->setEnabled(false);
    const QStringList criterios = SociosAnulados::ListaCriterios();
    for (const char* nome : {"Combo1", "Combo2", "Combo3", "Combo4"}) {
        auto* c = Controlo<QComboBox>(*this, QString::fromLatin1(nome));
        // Combo1 and Combo3 get an empty entry in front and start on it, while Combo2 and Combo4
        // start on the last reason. With five reasons these two select index 4. The index is read
        // after addItems because count() must include the new entries.
        const bool comVazio = QByteArray(nome) == "Combo1" || QByteArray(nome) == "Combo3";
        if (comVazio)
            c->addItem(QString());
        c->addItems(criterios);
        c->setCurrentIndex(comVazio ? 0 : int(c->count()) - 1);
    }
    controlo(QStringLiteral("Botao2"))->setEnabled(true);
}

// Fewer than three rows means the heading and at most one member, so there is nothing to order.
// The selection and the sort both run from the chosen column to the last one.
void ListagemEspecial::ordemAnulados(int coluna)
{
    if (m_grid1->Rows() < 3)
        return;
    const WaitCursor busy;
    m_grid1->setCol(coluna);
    m_grid1->setColSel(m_grid1->Cols() - 1);
    m_grid1->sortColumns(coluna, m_grid1->Cols() - 1, GridRules::SortGenericAscending);
}

// Prepares the readmission of the selected member and shows the panel, but saves nothing.
// recuperar does the saving, with the code kept in m_codReadmitir and the number then standing in
// Nsocio.
void ListagemEspecial::readmitir()
{
    QWidget* botao = controlo(QStringLiteral("Botao2"));
    if (m_grid1->Rows() < 2 || !botao->isEnabled())
        return;
    const WaitCursor busy;
    RestoreOnThrow repor;  // a proposal that fails gives the button back
    repor.disable(botao);
    // Row 0 is the heading, so a grid with no member chosen falls back to the first member row.
    const int r = std::clamp(m_grid1->Row(), 1, m_grid1->Rows() - 1);
    m_codReadmitir = ConsultaSocios::Val(m_grid1->TextMatrix(r, 0));
    const QString antigo = m_grid1->TextMatrix(r, 1).trimmed();
    escrever(QStringLiteral("Txt1"), m_grid1->TextMatrix(r, 2).trimmed());
    // The old number when it is still free, the next free one otherwise.
    escrever(QStringLiteral("Nsocio"), SociosAnulados::ProporNumero(antigo).proposto);
    botao->setEnabled(true);
    MostrarPainel(*m_sb1, *controlo(QStringLiteral("Frame1")), *this);
    controlo(QStringLiteral("Botao7"))->setFocus();
}

// Does nothing for a free number. For one already taken it tells the user, puts the proposed
// number in its place and returns to the box.
void ListagemEspecial::verificarNumero()
{
    const WaitCursor busy;
    const SociosAnulados::Numero n = SociosAnulados::ProporNumero(texto(QStringLiteral("Nsocio")));
    if (!n.tomado)
        return;
    MsgBox::critical(this, SociosAnulados::TextoNumeroTomado);
    escrever(QStringLiteral("Nsocio"), n.proposto);
    controlo(QStringLiteral("Nsocio"))->setFocus();
}

// With no code waiting it only closes the panel. After a failure the code is kept and the panel
// stays open, so the user can try again.
void ListagemEspecial::recuperar()
{
    if (m_codReadmitir > 0) {
        SociosAnulados::Readmissao r;
        {
            // The inner block ends the wait pointer before a message box can open.
            const WaitCursor busy;
            r = SociosAnulados::Readmitir(m_codReadmitir, texto(QStringLiteral("Nsocio")),
                                          [this] { return Serv::Reservar(this); });
        }
        if (r.falha) {
            // Serv has told the user when the lock stayed held elsewhere.
            if (r.falha.text != Servidor::TextoOcupado)
                MsgBox::critical(this, r.falha.text);
            if (r.proposto) {
                escrever(QStringLiteral("Nsocio"), *r.proposto);
                controlo(QStringLiteral("Nsocio"))->setFocus();
            }
            return;
        }
        m_codReadmitir = 0;
        // The last member goes by cutting the grid down to its heading.
        if (m_grid1->Rows() <= 2)
            m_grid1->setRows(1);
        else {
            const int linha = std::clamp(m_grid1->Row(), 1, m_grid1->Rows() - 1);
            m_grid1->RemoveItem(linha);
            // Keeps the selection near the removed row: taking row 4 out of five rows leaves four,
            // and row 3 is selected.
            m_grid1->setRow(std::min(linha, m_grid1->Rows() - 1));
        }
        escrever(QStringLiteral("Label9"), SociosAnulados::Contagem(m_grid1->Rows() - 1));
    }
    EsconderPainel(*m_sb1, *controlo(QStringLiteral("Frame1")));
    if (m_grid1->Rows() < 2)
        controlo(QStringLiteral("Botao2"))->setEnabled(false);
}
