// SocCirc's list of recipients (one by one, by criteria, from a selection
// file) and the printing of the circular to each of them.
#include "communication/model/CriteriosCircular.h"
#include "communication/model/ImpressaoCircular.h"
#include "communication/model/LocalizarSocio.h"
#include "communication/model/PalavrasChave.h"
#include "communication/windows/GrelhaSocios.h"
#include "communication/windows/SocCirc.h"
#include "core/records/Saldos.h"
#include "core/windows/RestoreOnThrow.h"
#include "layouts/model/SeleccaoSocios.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/PushButton.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/Ultimosocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/MoneyBox.h"
#include "platform/fs/Paths.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QRadioButton>

namespace SocCircDialogos {
// Declared here and defined elsewhere. GuardarSeleccao and AbrirSeleccao call its gravar and abrir
// functions when they are set and fall back to QFileDialog when they are not.
const SocCirc::Dialogos& dialogos();
}

namespace {

const QString TituloLista = QStringLiteral("Sócios Seleccionados para Impressão");
const QString SemSocios = QStringLiteral("Seleccione os sócios para impressão");
const QString SemTexto = QStringLiteral("Ainda não definiu o texto a imprimir.");
// The one set of boxes given to MostrarSocio, LinhaDasCaixas and LimparSocio, so that what is
// shown for a member is also what is read into a row and what is cleared afterwards.
const char* const Caixas[] = {"NSocio", "Nome", "Morada", "Localidade", "BI", "Contrib", "Telefone", "Telemovel"};

// Remembers the current folder when created and puts it back when it goes out of scope, on early
// returns too, because choosing a file in a dialog may change the folder of the whole process.
struct PastaLembrada {
    QString antes = QDir::currentPath();
    ~PastaLembrada() { Paths::setCurrent(antes); }
};

// Takes its own copy because remove works in place. Inner spaces go as well as outer ones, so "a
// b@c" becomes "ab@c".
QString semBrancos(QString t) { return t.remove(u' '); }

QString saldoEmLista(double saldo) { return ValorMostrado(saldo, u"0.00"); }

}  // namespace

void SocCirc::prepararLista()
{
    const QStringList cobradores = FicheiroCobradores::Entradas();
    const QStringList categorias = CriteriosCircular::Categorias();
    // The rows run in the same order as nomes below; adding or moving a list means changing both
    // arrays together.
    const QStringList listas[][1] = {{cobradores}, {CriteriosCircular::Idades()}, {CriteriosCircular::Sexos()},
                                     {categorias}};
    const char* nomes[] = {"Cobrador", "Idade", "Sexo", "Categoria"};
    // Each criterion has two combo boxes: index 0 is the lower end of the range and index 1 the
    // upper end. Both get the same entries.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k)
            Controlo<QComboBox>(*this, nomes[i], k)->addItems(listas[i][0]);
    // Starting on the first and last entries makes the default range span the whole list, so
    // criteria the user leaves alone cover it from end to end.
    for (const char* nome : {"Cobrador", "Categoria", "Sexo"}) {
        Controlo<QComboBox>(*this, nome, 0)->setCurrentIndex(0);
        auto* ultimo = Controlo<QComboBox>(*this, nome, 1);
        ultimo->setCurrentIndex(ultimo->count() - 1);
    }
    // Must come after the loop, which has just put this box on its last entry.
    Controlo<QComboBox>(*this, "Sexo", 1)->setCurrentText(QStringLiteral("Outro"));
    Controlo<QComboBox>(*this, "Idade", 0)->setCurrentText(QStringLiteral("0"));
    Controlo<QComboBox>(*this, "Idade", 1)->setCurrentText(QStringLiteral("100"));

    // Column 0 has no heading and gets width 0 below: it holds the internal code of the member,
    // which saving and printing read back. Columns 1 to 6 are what the user sees, and every place
    // that fills a row follows this order.
    m_grelha->setFormatString(QStringLiteral("|^Nº Sócio|<Nome do Sócio|<Morada|<Localidade|E-mail|Saldo c/c"));
    const double larguras[] = {0, 1200, 5000, 4750, 4500, 5000, 1100};
    for (int c = 0; c < 7; ++c)
        m_grelha->setColWidth(c, larguras[c]);
    // Row 0 is the heading and always stays, so an empty list has Rows() equal to 1. That is why
    // the methods below test for fewer than 2 rows and count members as Rows() - 1.
    m_grelha->setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grelha);
    tituloLista();

    const QString ultimo = Ultimosocio::UltimoSocio();
    EscreverMostrado(Controlo(*this, "Ate"), ultimo);
    Controlo(*this, "Ate")->setProperty("Tag", ultimo);
    Controlo(*this, "Desde")->setProperty("Tag", QStringLiteral("1"));
}

void SocCirc::ligarLista()
{
    const char* pesquisas[] = {"Nome", "Morada", "Localidade"};
    const char* procuras[] = {"NSocio", "BI", "Contrib", "Telefone", "Telemovel"};
    // The index i is passed to localizar, which uses it both for its own array of box names and as
    // a LocalizarSocio::Campo. The three orders must agree.
    for (int i = 0; i < 5; ++i)
        connect(Controlo<TextBox>(*this, procuras[i]), &TextBox::KeyPress, this, [this, i](qint16& tecla) {
            if (tecla == KeyCodes::Return) {
                // The key arrives by reference; setting it to zero uses it up, so the box does not
                // handle Return as well.
                tecla = 0;
                localizar(i);
            }
        });
    // Here i is the position in the nomes array of procurarPesq, which has to keep the same order
    // as pesquisas.
    for (int i = 0; i < 3; ++i)
        connect(Controlo<TextBox>(*this, pesquisas[i]), &TextBox::KeyDown, this, [this, i](qint16& tecla, qint16&) {
            if (tecla == KeyCodes::Return || tecla == KeyCodes::F1 + 9) {  // or F10
                tecla = 0;
                procurarPesq(i);
            }
        });
    AoClicar(*this, "BtLista", this, [this] { ListaSocios(); });
    AoClicar(*this, "Confirmar", this, [this] { Confirmar(); });
    AoClicar(*this, "Ajuda2", this, [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soccirc3.rtf"), this); });
    // The code of a member picked in the search comes in as a caption change. limparCaixas sets
    // the caption back to "0", and membroEscolhido ignores codes that are not above zero, so that
    // reset adds no row.
    connect(m_apresenta, &HiddenLabel::changed, this, [this](const QString& c) { membroEscolhido(c); });

    connect(Controlo<TextBox>(*this, "Remover"), &TextBox::KeyPress, this, [this](qint16& tecla) {
        if (tecla == KeyCodes::Return) {
            tecla = 0;
            removerPorNumero();
        }
    });
    AoClicar(*this, "BtRemover", this, [this] { removerPorNumero(); });
    // Moving to a member's row copies the number in column 1 to the Remover box, ready for the
    // remove button. Row 0 is left out because it would copy the heading text.
    connect(m_grelha, &MSFlexGrid::RowColChange, this, [this] {
        if (m_grelha->Row() > 0)
            EscreverMostrado(Controlo(*this, "Remover"), m_grelha->TextMatrix(m_grelha->Row(), 1));
    });
    // Removes the current row itself, without looking up a number as removerPorNumero does. The
    // tests on the rows keep the heading from being deleted.
    connect(m_grelha, &MSFlexGrid::KeyDown, this, [this](qint16& tecla, qint16) {
        if (tecla == KeyCodes::Delete && m_grelha->Rows() > 1 && m_grelha->Row() > 0) {
            GrelhaSocios::RemoverLinha(*m_grelha, m_grelha->Row());
            tituloLista();
        }
    });
    // The last key and last row are kept in the window between key presses, so that one search can
    // go on from the one before.
    connect(m_grelha, &MSFlexGrid::KeyPress, this, [this](qint16& tecla) {
        TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grelha, tecla, m_ultimaTecla, m_ultimaLinha);
    });
    connect(m_grelha, &MSFlexGrid::Click, this, [this] {
        if (m_grelha->MouseRow() == 0)
            ordenar(m_grelha->MouseCol());
    });
    // No focus rectangle while the list has the focus, a light one otherwise.
    m_grelha->setFocusRect(m_grelha->hasFocus() ? 0 : 1);
    m_grelha->installEventFilter(this);

    AoClicar(*this, "BtEnviar", this, [this] { SeleccionarCriterios(); });
    AoClicar(*this, "BtCancelarCriterios", this, [this] { esconderPainel("Criterios"); });
    for (const char* nome : {"Desde", "Ate"})
        Controlo<TextBox>(*this, nome)->box()->installEventFilter(this);

    for (int i = 0; i < 4; ++i)
        AoClicar(*this, "Ordem", this, [this, i] { ordemClicada(i); }, i);
    AoClicar(*this, "BtImprimirCircular", this, [this] { ImprimirCircular(); });
    AoClicar(*this, "BtCancelarImprimir", this, [this] { esconderPainel("PainelImprimir"); });
    // The chosen name is looked up among the installed printers first; if it is not there, the
    // current printer stays as it was.
    connect(Controlo<QComboBox>(*this, "Impressora"), &QComboBox::textActivated, this, [](const QString& nome) {
        const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
        if (!instalada.isEmpty())
            currentPrinter().setPrinterName(instalada);
    });
    connect(Controlo<QComboBox>(*this, "Orientacao"), &QComboBox::activated, this, [](int i) {
        currentPrinter().setPageOrientation(i == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    });
}

// Takes the heading row off the count: with 4 grid rows the title ends in "(3)". acrescentarLinha
// does not refresh it, so whoever changes the rows has to call this afterwards.
void SocCirc::tituloLista()
{
    EscreverMostrado(Controlo(*this, "Titulo2"), TituloLista + QStringLiteral(" (%1)").arg(m_grelha->Rows() - 1));
}

// Adds one row at the end. The old row count is the index of the new row, so it is read before the
// grid grows. A list shorter than the grid is accepted and leaves the remaining cells unwritten.
void SocCirc::acrescentarLinha(const QStringList& colunas)
{
    const int linha = m_grelha->Rows();
    m_grelha->setRows(linha + 1);
    for (int c = 0; c < colunas.size(); ++c)
        m_grelha->setTextMatrix(linha, c, colunas[c]);
}

void SocCirc::localizar(int i)
{
    const char* caixas[] = {"NSocio", "BI", "Contrib", "Telefone", "Telemovel"};
    const QString procurado = TextoMostrado(Controlo(*this, QString::fromLatin1(caixas[i])));
    // Return on an empty box is not an error: it moves on to the Nome box, where a search by text
    // can start.
    if (procurado.isEmpty()) {
        Controlo<TextBox>(*this, "Nome")->box()->setFocus();
        return;
    }
    // Declared outside the block so that the wait cursor is gone before a message box opens.
    std::optional<FichaSocio> s;
    {
        const WaitCursor ampulheta;
        s = LocalizarSocio::Procurar(LocalizarSocio::Campo(i), procurado);
    }
    if (!s) {
        MsgBox::info(this, LocalizarSocio::NaoEncontrado(LocalizarSocio::Campo(i)));
        return;
    }
    // The caption holds the internal code of the member on show. Nothing enters the list until
    // Confirmar reads it.
    m_cdInt->setCaption(GrelhaSocios::MostrarSocio(*this, Caixas, *s));
    Controlo(*this, "Confirmar")->setFocus();
}

void SocCirc::procurarPesq(int caixa)
{
    const char* nomes[] = {"Nome", "Morada", "Localidade"};
    GrelhaSocios::Pesquisar(QStringLiteral("SocCirc"), caixa,
                            TextoMostrado(Controlo(*this, QString::fromLatin1(nomes[caixa]))));
}

void SocCirc::ListaSocios() { GrelhaSocios::Navegar(QStringLiteral("SocCirc")); }

// A caption of "0" means that no member is waiting to be added; Confirmar and membroEscolhido both
// rely on it.
void SocCirc::limparCaixas()
{
    m_cdInt->setCaption(QStringLiteral("0"));
    m_apresenta->setCaption(QStringLiteral("0"));
    GrelhaSocios::LimparSocio(*this, Caixas);
    tituloLista();
    Controlo<TextBox>(*this, "NSocio")->box()->setFocus();
}

void SocCirc::Confirmar()
{
    if (m_cdInt->caption().toDouble() > 0) {
        // The row has to be built before limparCaixas, which empties both the boxes and the code
        // it is made from. After that the code is "0", so a second press adds nothing.
        acrescentarLinha(GrelhaSocios::LinhaDasCaixas(*this, Caixas, m_cdInt->caption()));
        limparCaixas();
    }
    Controlo<TextBox>(*this, "NSocio")->box()->setFocus();
}

// Adds the picked member straight to the list, with no Confirmar step. Text that is not a number
// converts to 0 and is dropped like any code not above zero.
void SocCirc::membroEscolhido(const QString& codigo)
{
    const double cod = codigo.toDouble();
    if (cod <= 0)
        return;
    // The internal code is also the record number in the member file.
    const FichaSocio s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(cod));
    // Only columns 0 to 4 are given, so e-mail and balance are not filled for members added this
    // way.
    acrescentarLinha({codigo, s.NumSocio.trimmed(), s.Nome.trimmed(), s.Morada.trimmed(), s.Localidade.trimmed()});
    limparCaixas();
}

void SocCirc::removerPorNumero()
{
    if (m_grelha->Rows() < 2)
        return;
    bool removido = false;
    {
        const WaitCursor ampulheta;
        removido = GrelhaSocios::RemoverNumero(*this, *m_grelha, QStringLiteral("Remover"));
    }
    if (!removido)
        MsgBox::info(this, GrelhaSocios::NaoEncontrado);
    tituloLista();
}

void SocCirc::ordenar(int coluna)
{
    // MouseCol can hand over a negative column, which is turned away here together with a list
    // that has only its heading.
    if (m_grelha->Rows() > 1 && coluna >= 0)
        m_grelha->sortColumns(coluna, m_grelha->Cols() - 1, GridRules::SortGenericAscending);
}

void SocCirc::LimparSeleccao()
{
    const WaitCursor ampulheta;
    m_grelha->setRows(1);
    tituloLista();
}

void SocCirc::MostrarCriterios() { mostrarPainel("Criterios"); }

void SocCirc::SeleccionarCriterios()
{
    // The progress callback runs processEvents, so another click can arrive while the selection is
    // still going. The guard turns such a nested call away, and its stop request is what ends the
    // run early.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    CriteriosCircular::Criterios c;
    // Index 0 is the lower balance and 1 the upper. Reading them before anything is shown or
    // hidden means an amount that cannot be read leaves the window as it was.
    for (int i = 0; i < 2; ++i) {
        if (!MoneyBox::readOrTell(this, *Controlo<Txt>(*this, "Saldo", i), i == 0 ? c.saldoDe : c.saldoAte))
            return;
    }
    const WaitCursor ampulheta;
    QWidget* progresso = Controlo(*this, "ProgressoSeleccao");
    auto* barra = Controlo<ProgressPicture>(*this, "BarraProgressoSeleccao");
    barra->Cls();
    progresso->move((width() - progresso->width()) / 2, (height() - progresso->height()) / 2);
    RestoreOnThrow repor;  // a selection that fails half way gives the list back
    repor.show(progresso);
    repor.hide(m_grelha);

    // Text that does not parse as a number counts as 0, so an empty Desde box starts the range at
    // 0.
    const auto numero = [this](const char* nome, int indice = -1) {
        return Regional::parseNumber(TextoMostrado(Controlo(*this, QString::fromLatin1(nome), indice))).value_or(0);
    };
    const auto lista = [this](const char* nome, int k) { return Controlo<QComboBox>(*this, nome, k)->currentText(); };
    c.desdeNumero = numero("Desde");
    c.ateNumero = numero("Ate");
    c.categoriaDe = EntradasCodigo::Codigo(lista("Categoria", 0));
    c.categoriaAte = EntradasCodigo::Codigo(lista("Categoria", 1));
    c.cobradorDe = EntradasCodigo::Codigo(lista("Cobrador", 0));
    c.cobradorAte = EntradasCodigo::Codigo(lista("Cobrador", 1));
    c.sexoDe = lista("Sexo", 0);
    c.sexoAte = lista("Sexo", 1);
    c.idadeDe = lista("Idade", 0).toInt();
    c.idadeAte = lista("Idade", 1).toInt();
    // The button index is used directly as the Email value. If no button is checked, the default
    // set in Criterios stays.
    for (int i = 0; i < 4; ++i)
        if (auto* o = Controlo<QRadioButton>(*this, "OpEmail", i); o && o->isChecked())
            c.email = CriteriosCircular::Email(i);

    QStringList semSaldo;
    QString semSocio, segundaCortada;
    const QList<CriteriosCircular::Linha> linhas = CriteriosCircular::Seleccionar(
        c, Clock::today(),
        [&](int escritos, qint64 registos) {
            // The + 1 keeps the divisor above zero for an empty file. With 50 written of 99
            // records the step is 1650 / 100, that is 16 in whole numbers.
            BarraProgresso::DesenharBarra(barra->image(), qint16(33 * escritos / (registos + 1)), 0, 0, 172, 0, 0);
            barra->update();
            // Lets the window repaint and take clicks during the run; the value returned next
            // tells the selection whether to go on.
            QCoreApplication::processEvents();
            return !guarda.stopRequested();
        },
        &semSaldo, &semSocio, &segundaCortada);
    // Sets the size for the heading plus the results, so the selection replaces the earlier list
    // instead of adding to it. With no results only the heading is left.
    m_grelha->setRows(int(linhas.size()) + 1);
    for (int r = 0; r < linhas.size(); ++r) {
        const CriteriosCircular::Linha& l = linhas[r];
        const QString colunas[] = {QString::number(l.codInt), l.numSocio, l.nome, l.morada, l.localidade, l.email,
                                   saldoEmLista(l.saldo)};
        for (int k = 0; k < 7; ++k)
            m_grelha->setTextMatrix(r + 1, k, colunas[k]);
    }
    tituloLista();
    // Sorted by member number while the grid is still hidden, then shown in its final order.
    ordenar(1);
    m_grelha->show();
    progresso->hide();
    esconderPainel("Criterios");
    if (!semSocio.isEmpty())
        MsgBox::info(this, semSocio);
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da selecção")));
    if (!segundaCortada.isEmpty())
        MsgBox::info(this, segundaCortada);
}

void SocCirc::GuardarSeleccao()
{
    PastaLembrada lembrada;
    const auto& d = SocCircDialogos::dialogos();
    const QString filtro = QStringLiteral("Ficheiro de Selecção (*.crv)");
    const QString titulo = QStringLiteral("Guardar selecção de Sócios em:");
    QString nome = d.gravar ? d.gravar(this, QDir::currentPath(), filtro, titulo)
                            : QFileDialog::getSaveFileName(this, titulo, QDir::currentPath(), filtro);
    // An empty name means the dialog was cancelled.
    if (nome.trimmed().isEmpty())
        return;
    // Only a name without a suffix gets one: "lista" becomes "lista.crv", while "lista.txt" is
    // kept.
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".crv");
    // Only the internal codes from the hidden column are saved; AbrirSeleccao reads names,
    // addresses and balances afresh from the records.
    QList<qint64> codigos;
    for (int r = 1; r < m_grelha->Rows(); ++r)
        codigos << m_grelha->TextMatrix(r, 0).toLongLong();
    if (const Failure f = SeleccaoSocios::Acrescentar(nome, codigos))
        MsgBox::critical(this, f.text);
    else
        MsgBox::info(this, QStringLiteral("Concluido"));
}

void SocCirc::AbrirSeleccao()
{
    QString nome;
    {
        // The block ends before the file is read, so the folder is already restored by then.
        PastaLembrada lembrada;
        const auto& d = SocCircDialogos::dialogos();
        const QString filtro = QStringLiteral("Ficheiros de Selecção (*.crv)");
        nome = d.abrir ? d.abrir(this, QDir::currentPath(), filtro)
                       : QFileDialog::getOpenFileName(this, {}, QDir::currentPath(), filtro);
    }
    if (nome.trimmed().isEmpty() || !GerirFicheiros::FicheiroExiste(nome))
        return;
    SeleccaoSocios::Lidos leitura;
    {
        const WaitCursor ampulheta;
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
        // The codes are record numbers in the member file, so its record count goes along with the
        // file name.
        leitura = SeleccaoSocios::LerFicheiro(nome, socios.recordCount());
        // Their balances from their account totals, read together; one that
        // cannot be known shows "danificado", never a figure.
        QList<double> codigos;
        for (const qint64 n : std::as_const(leitura.codigos))
            codigos << double(n);
        // With no codes there is nothing to total, and the account read is skipped.
        const Saldos saldos = codigos.isEmpty() ? Saldos() : Saldos::DasContas(codigos);
        // A damaged record of "socsave2.dbf" gives no address to send to.
        const FichasSocios::SegundasDanificadas juizo;
        for (const qint64 n : leitura.codigos) {
            // Both member files are read at the same record number n, which is what ties the
            // e-mail to the name.
            const FichaSocio s = socios.read<FichaSocio>(n);
            const QByteArray segunda = socios2.readRecord(n);
            socios2.check();
            const QString email =
                juizo.danificada(n, segunda) ? QString() : recordFromBytes<FichaSocio2>(segunda).Email;
            // Rows go below those already in the list, so several selection files can be opened
            // one after the other.
            acrescentarLinha({QString::number(n), s.NumSocio.trimmed(), s.Nome.trimmed(), s.Morada.trimmed(),
                              s.Localidade.trimmed(), semBrancos(email), saldos.de(double(n)).mostrado(u"0.00")});
        }
        tituloLista();
    }
    // The rows that could be read are in the list by now. A read failure takes precedence over the
    // notice about skipped entries, so at most one of the two messages appears.
    if (leitura.falha)
        MsgBox::critical(this, leitura.falha.text);
    else if (leitura.ignorados > 0)
        MsgBox::info(this, SeleccaoSocios::AvisoIgnorados(leitura.ignorados));
}

void SocCirc::MostrarImprimir()
{
    // Starts each visit with the first order, by member number. This matters beyond the screen,
    // because the circulars are printed in the order of the grid rows.
    ordemClicada(0);
    mostrarPainel("PainelImprimir");
}

void SocCirc::ordemClicada(int indice)
{
    // Exactly one of the four buttons stays pressed; all are written each time so that the
    // previous one is released.
    for (int i = 0; i < 4; ++i)
        controlo(QStringLiteral("Ordem"), i)->writeMember(QStringLiteral("Pressed"), i == indice);
    // Column 0 is the hidden code, hence the + 1: button 0 sorts by number in column 1, button 3
    // by locality in column 4.
    ordenar(indice + 1);
}

void SocCirc::ImprimirCircular()
{
    if (m_grelha->Rows() < 2) {
        MsgBox::info(this, SemSocios);
        return;
    }
    fecharPrevisao();  // the merge never runs on the sample member's values
    // Without any text there is nothing to merge, so the print panel gives way to the editor.
    if (PalavrasChave::SemTexto(*m_texto->document())) {
        MsgBox::info(this, SemTexto);
        esconderPainel("PainelImprimir");
        AbrirEditor();
        return;
    }
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    ImpressaoCircular::Resultado r;
    {
        const WaitCursor ampulheta;
        QWidget* progresso = Controlo(*this, "ProgressoImpressao");
        auto* barra = Controlo<ProgressPicture>(*this, "BarraProgressoImpressao");
        barra->Cls();
        progresso->move((width() - progresso->width()) / 2, progresso->y());
        RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
        repor.show(progresso);
        // Paints the wait panel at once; otherwise it would have to wait for the first
        // processEvents in the progress callback.
        repaint();
        // The box indices start 1, 0 because the values follow the field order of Margens, not the
        // numbering of the boxes.
        const PaginasTexto::Margens margens{margemTwips(1), margemTwips(0), margemTwips(2), margemTwips(3)};
        (void)ImpressaoCircular::GravarCircular(*m_texto->document());  // a copy for the user; never read back
        QList<double> codigos;
        for (int i = 1; i < m_grelha->Rows(); ++i)
            codigos << m_grelha->TextMatrix(i, 0).toDouble();
        QPrinter& impressora = currentPrinter();
        // The callable hands out the shared current printer, so the printer and orientation chosen
        // in the panel apply. The flag says whether its output goes to a PDF file.
        const ImpressaoCircular::Destino destino{[&impressora]() -> QPagedPaintDevice* { return &impressora; },
                                                 impressora.outputFormat() == QPrinter::PdfFormat};
        const bool cabecalho = controlo(QStringLiteral("Cabecalho"))->readMember(QStringLiteral("Pressed")).toBool();
        r = ImpressaoCircular::Imprimir(
            *m_texto->document(), codigos, margens, cabecalho, destino, Clock::today(),
            [&](int feitas, int total) {
                // Whole-number steps up to 27: with 3 of 10 done the bar is at 81 / 10, that is 8.
                BarraProgresso::DesenharBarra(barra->image(), qint16(27 * feitas / total), 2, 3, 172, 0, 0);
                barra->update();
                QCoreApplication::processEvents();
                return !guarda.stopRequested();
            },
            [this](const QString& aviso) { MsgBox::info(this, aviso); });
        // The panels are hidden before the block ends, so the closing messages appear without them
        // and without the wait cursor.
        progresso->hide();
        esconderPainel("PainelImprimir");
    }
    if (!r.semSaldo.isEmpty())
        MsgBox::info(this, ImpressaoCircular::MensagemSemSaldo(r.semSaldo));
    // Circulars that were not printed are reported by member, and the general failure text is
    // shown only when there is no such list.
    if (!r.naoImpressas.isEmpty())
        MsgBox::critical(this, ImpressaoCircular::MensagemNaoImpressas(r.naoImpressas));
    else if (r.falha && r.falha.text != PaginasTexto::SemImpressora)  // no printer: the print host told
        MsgBox::critical(this, r.falha.text);
}
