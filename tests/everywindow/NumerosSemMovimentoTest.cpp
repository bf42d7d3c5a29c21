// A number the ledger's counter issued with no movement behind it (the
// counter one past the ledger's end, as a save that failed after taking its
// number leaves it; a slot of zeros below the counter that no member's
// account misses) costs no figure. Every reader of the ledger and the balance
// sheet tell it in the same words, as what it may be, and none as movements
// left out of its list or totals; every figure is the sound folder's.
#include "accounts/model/DocumentosRecebidos.h"
#include "collection/model/Balancete.h"
#include "collection/model/HistoricoMovimentos.h"
#include "collection/model/PendentesTodos.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "statistics/model/Cobranca.h"
#include "statistics/model/MovimentosAnos.h"
#include "statistics/model/MovimentosMes.h"
#include "statistics/model/PorDescricao.h"
#include "tests/support/PastaDanificada.h"
#include "tests/support/ValoresDanificados.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// What each reader tells, and the figures it states, by the reader's window.
struct Leitura {
    // Keyed by window name. An empty text means the reader had nothing to tell.
    std::map<std::string, QString> avisos;
    // Each value packs a reader's figures into one string, so that two readings compare with a
    // plain equality. Not every reader in avisos has an entry here.
    std::map<std::string, QString> figuras;
};

// Runs each reader once on the folder as it stands at the call. The limits and the pinned date are
// the same on each call, so when one folder is read twice, before and after the damage, a
// difference between the two results comes from the damage.
Leitura ler()
{
    Leitura l;
    const double hoje = Regional::dayNumber(Clock::today());
    PendentesTodos::Filtro p;
    p.dia2 = hoje;
    p.socio2 = 99;
    for (const auto& [janela, v] : {std::pair("soc332", PendentesTodos::Variante::Documentos),
                                    std::pair("soc040812", PendentesTodos::Variante::Mapa)}) {
        // One query serves both windows: the variant chosen in the pair decides what is listed,
        // and the window's name is the key its message and totals are kept under.
        const PendentesTodos::Resultado r = PendentesTodos::Consultar(v, p);
        l.avisos[janela] = PendentesTodos::Aviso(r);
        l.figuras[janela] = QStringLiteral("%1 %2 %3").arg(r.documentos).arg(r.debitos).arg(r.creditos);
    }
    HistoricoMovimentos::Filtro h;
    h.registo2 = 1000;
    h.dia2 = hoje;
    h.socio2 = 99;
    h.tipo2 = h.cobrador2 = h.operador2 = 99;
    const HistoricoMovimentos::Resultado historico = HistoricoMovimentos::Consultar(h, {});
    l.avisos["soc341"] = historico.Aviso();
    // The map's first += starts from an empty text. Cells are joined with | and rows closed with
    // ;, so a changed cell, a missing row or a row out of order all make the string differ.
    for (const QStringList& linha : historico.resumo)
        l.figuras["soc341"] += linha.join(u'|') + u';';
    const PorDescricao::Figuras porDescricao = PorDescricao::Calcular(0, hoje);
    l.avisos["soc367"] = porDescricao.deixados.Aviso();
    for (const QStringList& linha : PorDescricao::Grelha(std::vector<QString>(41), &porDescricao))
        l.figuras["soc367"] += linha.join(u'|') + u';';
    const Cobranca::Figuras cobranca = Cobranca::Calcular(Cobranca::Tipo::Debitos, {0, hoje, 0, hoje}, false);
    l.avisos["soc367a"] = cobranca.deixados.Aviso();
    for (const QStringList& linha : Cobranca::Grelha(Cobranca::Tipo::Debitos, std::vector<QString>(51), cobranca))
        l.figuras["soc367a"] += linha.join(u'|') + u';';
    // For this reader and the next one just the message is kept, so the comparison of figures
    // further down does not cover them.
    l.avisos["soc369"] = MovimentosAnos::Calcular().deixados.Aviso();
    l.avisos["soc396"] = MovimentosMes::Calcular(QStringLiteral("2026")).deixados.Aviso();
    // The limits go in as a bare list of texts, so their order is what tells LimitesDe which limit
    // each one is.
    const DocumentosRecebidos::Totais recebidos = DocumentosRecebidos::Consultar(
        DocumentosRecebidos::LimitesDe({"31-", "40-", "01-01-2000", "31-12-2030", "1", "99999", "00 -", "99 -", "00 -",
                                        "99 -", "01-", "30-", "01-01-2000", "31-12-2030"}),
        {});
    l.avisos["SOC37"] = DocumentosRecebidos::MensagemDeixados(recebidos);
    l.figuras["SOC37"] = QStringLiteral("%1 %2").arg(recebidos.cobrancas).arg(recebidos.recebido);
    Balancete::Filtro b;
    b.corte = hoje;
    // The year must agree with the pinned date, 1 June 2026, as must the "2026" given to
    // MovimentosMes.
    b.ano = 2026;
    b.socio2 = 99;
    b.categoria2 = b.cobrador2 = 99;
    const Balancete::Resultado balancete = Balancete::Consultar(b);
    l.avisos["balancete"] = Balancete::Mensagem(balancete);
    l.figuras["balancete"] = QStringLiteral("%1 %2").arg(balancete.totalDebitos).arg(balancete.totalCreditos);
    return l;
}

}  // namespace

// Each case starts from a new folder, reads it sound, damages it, and reads it again. The function
// that does the damage also returns the expected words, built from the record numbers it has just
// used, so the test depends on no fixed ledger size.
TEST(NumerosSemMovimento, EveryReaderTellsTheNumberAsWhatItMayBeInTheSameWordsAndStatesTheSoundFigures)
{
    // Pinned before any folder is built or read, since the upper day limits come from the clock.
    // The test uses only EXPECT checks, so a failed one does not skip the unpin at the end.
    Clock::pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    const struct {
        const char* qual;
        std::function<QString(PastaDanificada::Pasta&)> fazer;  // what every reader tells then
    } casos[] = {
        {"the counter one past the ledger's end",
         [](PastaDanificada::Pasta&) {
             // Records are numbered from 1, so the count is also the last movement's number. If it
             // is 20, the counter is set to 21, and the message must name 21 as the number not
             // there and 20 as the end. The ledger itself is left as it was.
             const qint64 fim = RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount();
             EXPECT_TRUE(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length)
                             .write(1, ContadorRegistos{double(fim + 1)}));
             return QStringLiteral("O movimento nº %1 não está no diário (o ficheiro \"sochis.db_\" termina no "
                                   "movimento nº %2): perdeu-se, ou o seu número foi tomado sem movimento.")
                 .arg(fim + 1)
                 .arg(fim);
         }},
        {"a number taken and the next posting past it, a slot of zeros no account misses",
         [](PastaDanificada::Pasta&) {
             RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
             // If this gives 21, the movement below goes into slot 22, and slot 21 is the gap that
             // must read as zeros.
             const qint64 tomado = razao.ProximoRegisto();
             // The next posting, past the number taken: a movement of Nº 5, who had none, since
             // annulled (no figure counts it).
             MovimentoConta m = razao.read<MovimentoConta>(ValoresDanificados::MovimentosDe(1).value(0));
             // The copy from member 1 brings plausible values for the other fields. Its own number
             // must become that of the slot it is written to, and its member that of the account
             // changed below.
             m.NumReg = double(tomado + 1);
             m.CodInt = 5;
             m.Estado = MovimentoConta::EstadoAnulado;
             EXPECT_TRUE(razao.write(tomado + 1, m));
             razao.close();
             RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
             ContaCorrente c = contas.read<ContaCorrente>(5);
             // First and last are the same movement, so this account is complete with one record
             // and nothing in it points at the empty slot.
             c.PrimReg = c.UltReg = m.NumReg;
             EXPECT_TRUE(contas.write(5, c));
             // The counter now equals the last number written. Left behind or put further on, it
             // would no longer agree with the ledger's end, and the case would test more than the
             // slot of zeros.
             EXPECT_TRUE(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length)
                             .write(1, ContadorRegistos{m.NumReg}));
             return QStringLiteral("O movimento nº %1 do diário está a zeros: perdeu-se, ou o seu número foi tomado "
                                   "sem movimento.")
                 .arg(tomado);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        PastaDanificada::Pasta p;
        const Leitura sao = ler();
        // Checked first because the sound reading is the yardstick: a message here would mean that
        // the folder was already damaged before the case touched it.
        for (const auto& [janela, aviso] : sao.avisos)
            EXPECT_EQ(aviso.toStdString(), "") << janela << ": a sound folder gives no message";
        // Must come after the sound reading, as it changes the files of the same folder.
        const QString palavras = c.fazer(p);
        const Leitura agora = ler();
        for (const auto& [janela, aviso] : agora.avisos) {
            EXPECT_EQ(aviso.toStdString(), palavras.toStdString()) << janela;
            EXPECT_FALSE(aviso.contains(QStringLiteral("Ficaram fora"))) << janela;
        }
        // Goes by the sound folder's entries, so a window whose figures vanished after the damage
        // fails too: at() throws on a missing key.
        for (const auto& [janela, figuras] : sao.figuras)
            EXPECT_EQ(agora.figuras.at(janela).toStdString(), figuras.toStdString()) << janela;
    }
    Clock::unpin();
}
