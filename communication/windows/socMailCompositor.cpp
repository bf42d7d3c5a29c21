// The composer of "Enviar E-mail aos Sócios": the HTML editor WEB1 with its
// tools, keywords, header models, tables, pictures, attachments, source view,
// printing and templates.
#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/CorpoEmail.h"
#include "communication/model/ModeloEmail.h"
#include "communication/windows/socMail.h"
#include "core/effects/Sombras.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/help/Ajudas.h"
#include "core/print/FicheiroImpresso.h"
#include "core/records/DadosColectividade.h"
#include "core/text/FontesCores.h"
#include "core/windows/ControlTable.h"
#include "platform/color/OleColor.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/ComposedEntry.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace socMailDialogos {
// The hooks cor, fonte, abrir and gravar are tested at each use below; an unset one lets the
// matching Qt dialog open instead, and the code after it treats both answers alike.
const socMail::Dialogos& dialogos();
}

namespace {

const QString FiltroModelos = QStringLiteral("E-mails Corvane® |*.crv");

// Restores the current folder a file dialog may have changed.
class PastaActual {
public:
    // Declare one before the dialog opens: the folder is read here and put back by the destructor
    // on every return path, cancel included. Relative lookups such as caminhoLogo() depend on it.
    PastaActual() : m_pasta(QDir::currentPath()) {}
    ~PastaActual() { Paths::setCurrent(m_pasta); }
    PastaActual(const PastaActual&) = delete;
    PastaActual& operator=(const PastaActual&) = delete;

private:
    QString m_pasta;
};

QString caminhoLogo() { return QDir::current().filePath(QStringLiteral("logo.jpg")); }

}  // namespace

// Needs the control table already built, since it looks up Compositor, Tamanho and Ferramenta by
// name. The rich editor and the HTML source box share one rectangle and one set of layout flags,
// so VerCodigo() can swap them by hiding one and showing the other.
void socMail::construirCompositor()
{
    QWidget* compositor = Controlo(*this, "Compositor");
    m_editor = new QTextEdit(compositor);
    m_editor->setObjectName(QStringLiteral("WEB1"));
    m_editor->setAcceptRichText(true);
    // In design units the editor ends at 1680 + 7920 = 9600, short of the keyword column at 9780,
    // and at 1380 + 5940 = 7320, above the attachment row at 7470.
    m_editor->setGeometry(Twips::toPixels(1680), Twips::toPixels(1380), Twips::toPixels(7920), Twips::toPixels(5940));
    m_fonteHtml = new QPlainTextEdit(compositor);
    m_fonteHtml->setObjectName(QStringLiteral("txtMsg"));
    m_fonteHtml->setGeometry(m_editor->geometry());
    m_fonteHtml->hide();
    ComposedEntry::keep(m_editor);
    ComposedEntry::keep(m_fonteHtml);
    designLayout().add(m_editor, DesignLayout::Width | DesignLayout::Height);
    designLayout().add(m_fonteHtml, DesignLayout::Width | DesignLayout::Height);
    auto* tamanho = Controlo<QComboBox>(*this, "Tamanho");
    tamanho->addItems(CorpoEmail::Tamanhos());
    tamanho->setCurrentText(QStringLiteral("10"));
    Controlo(*this, "Ferramenta", 9)->setProperty("Tag", QStringLiteral("#0"));
}

// Run it once, after the controls exist: a second run would connect Fonte and Tamanho again and
// each choice would act twice.
void socMail::ligarCompositor()
{
    AoClicar(*this, "BtCriar", this, [this] { AbrirCompositor(); });
    AoClicar(*this, "BtVoltarCompositor", this, [this] { FecharCompositor(); });
    AoClicar(*this, "BtEnviarCompositor", this, [this] { EnviarCompositor(); });
    AoClicar(*this, "AjudaCompositor", this,
             [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\socmail2.rtf"), this); });
    // i is captured by value because the handler runs after the loop has ended. The 16 must match
    // the Ferramentas captions and the cases 0 to 15 of ferramenta().
    for (int i = 0; i < 16; ++i)
        AoClicar(
            *this, "Ferramenta", this, [this, i] { ferramenta(i); }, i);
    for (int i = 0; i < CorpoEmail::PalavrasChave().size(); ++i)
        AoClicar(
            *this, "Palavra", this, [this, i] { palavra(i); }, i);
    connect(Controlo<TextBox>(*this, "Fonte"), &TextBox::Click, this, [this] { escolherFonte(); });
    connect(Controlo<QComboBox>(*this, "Tamanho"), &QComboBox::activated, this, [this] { tamanhoFonte(); });
    AoClicar(*this, "Modelo1", this, [this] { Modelo(1); });
    AoClicar(*this, "Modelo2", this, [this] { Modelo(2); });
    AoClicar(*this, "BtInserirTabela", this, [this] { InserirTabela(); });
    AoClicar(*this, "BtCancelarTabela", this, [this] { esconderPainel(QStringLiteral("PainelTabela")); });
    // The swatch itself holds the colour: its BackColor opens the dialog, receives the choice and
    // is what InserirTabela() reads later. A cancelled dialog gives an invalid colour and leaves
    // it as it was.
    for (const char* nome : {"CorLinha", "CorTabela"})
        AoClicar(*this, nome, this, [this, nome] {
            ControlBase* c = Controlo<ControlBase>(*this, nome);
            const QColor inicial = OleColor::toQColor(c->readMember(QStringLiteral("BackColor")).toUInt());
            const QColor cor = socMailDialogos::dialogos().cor ? socMailDialogos::dialogos().cor(this, inicial)
                                                               : QColorDialog::getColor(inicial, this);
            if (cor.isValid())
                c->writeMember(QStringLiteral("BackColor"), OleColor::fromQColor(cor));
        });
    AoClicar(*this, "BtAnexar", this, [this] { AnexarFicheiro(); });
    AoClicar(*this, "BtVerCodigo", this, [this] { VerCodigo(); });
    AoClicar(*this, "BtImprimirMensagem", this, [this] { ImprimirMensagem(); });
    AoClicar(*this, "BtGravarEmail", this, [this] { GravarEmail(); });
    AoClicar(*this, "BtAbrirEmail", this, [this] { AbrirEmail(); });
}

// toHtml() returns a whole HTML skeleton even for a document with no text, so an empty editor is
// reported as an empty string.
QString socMail::htmlEditor() const { return m_editor->document()->isEmpty() ? QString() : m_editor->toHtml(); }

void socMail::definirMensagem(const QString& html)
{
    m_editor->setHtml(html);
    m_previsao->setHtml(html);
}

void socMail::AbrirCompositor()
{
    QWidget* p = Controlo(*this, "Compositor");
    p->move(0, 0);
    p->resize(size());
    p->show();
    p->raise();
    Sombras::SombraPainel(*Controlo<QLabel>(*this, "Sombra"), *p, *this);
    // Row 0 and rows past the end are refused: with Rows() at 4, rows 1 to 3 load column 5.
    // Otherwise the editor keeps the text it had.
    if (m_pliq->caption() == u"1" && m_grelha->Row() > 0 && m_grelha->Row() < m_grelha->Rows())
        m_editor->setHtml(m_grelha->TextMatrix(m_grelha->Row(), 5));
}

// The text comes from whichever view is showing, so HTML typed in the source view is taken without
// going back through the editor.
void socMail::FecharCompositor()
{
    // What the preview shows is what goes out.
    const QString html = m_fonteHtml->isVisible() ? m_fonteHtml->toPlainText() : htmlEditor();
    m_previsao->setHtml(html);
    if (m_pliq->caption() != u"1")
        m_fonteHtml->setPlainText(html);
    // Must come last: children of a hidden panel report isVisible() as false, so hiding it before
    // the choice above would take the editor's text even with the source view open.
    esconderPainel(QStringLiteral("Compositor"));
}

void socMail::EnviarCompositor()
{
    // Closing first is what copies the composed text to the preview; sending before it would start
    // with the preceding text.
    FecharCompositor();
    EnviarMensagens();
}

// Cases that end in break leave one property in f for the merge at the end; those that return have
// nothing to merge. The indices are positions in the Ferramentas table, so the two must change
// together.
void socMail::ferramenta(int indice)
{
    QTextCursor c = m_editor->textCursor();
    QTextCharFormat f;
    QTextBlockFormat b;
    switch (indice) {
    case 0: f.setFontWeight(m_editor->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold); break;
    case 1: f.setFontItalic(!m_editor->fontItalic()); break;
    case 2: f.setFontUnderline(!m_editor->fontUnderline()); break;
    case 3: m_editor->setAlignment(Qt::AlignLeft); return;
    case 4: m_editor->setAlignment(Qt::AlignHCenter); return;
    case 5: m_editor->setAlignment(Qt::AlignRight); return;
    case 6: c.createList(QTextListFormat::ListDecimal); return;
    case 7: c.createList(QTextListFormat::ListDisc); return;
    case 8:
    case 12:
        // Starting from the current block's format keeps its alignment and margins, as
        // setBlockFormat() replaces the whole format. Index 12 adds one level and 8 takes one
        // away; from level 0, max(0, -1) stays at 0.
        b = c.blockFormat();
        b.setIndent(std::max(0, b.indent() + (indice == 12 ? 1 : -1)));
        c.setBlockFormat(b);
        return;
    case 9: {
        const QColor cor = socMailDialogos::dialogos().cor
                               ? socMailDialogos::dialogos().cor(this, m_editor->textColor())
                               : QColorDialog::getColor(m_editor->textColor(), this);
        if (!cor.isValid())
            return;
        f.setForeground(cor);
        break;
    }
    case 10: inserirImagem(); return;
    case 11:
        m_editor->insertHtml(CorpoEmail::Justificado());
        m_editor->setAlignment(Qt::AlignJustify);
        return;
    case 13: mostrarPainel(QStringLiteral("PainelTabela")); return;
    case 14: m_editor->undo(); return;
    case 15: m_editor->redo(); return;
    default: return;
    }
    // Only the property set in f changes: making italic text bold keeps it italic. Without a
    // selection the format applies to what is typed next.
    m_editor->mergeCurrentCharFormat(f);
}

void socMail::escolherFonte()
{
    QFont inicial(texto(QStringLiteral("Fonte")));
    inicial.setPointSize(Controlo<QComboBox>(*this, "Tamanho")->currentText().toInt());
    std::optional<QFont> f;
    if (socMailDialogos::dialogos().fonte)
        f = socMailDialogos::dialogos().fonte(this, inicial);
    else {
        bool ok = false;
        const QFont r = QFontDialog::getFont(&ok, inicial, this);
        if (ok)
            f = r;
    }
    if (!f)
        return;
    // Only the family is kept from the dialog; the size remains a matter for Tamanho and
    // tamanhoFonte().
    escrever(QStringLiteral("Fonte"), f->family());
    QTextCharFormat formato;
    formato.setFontFamilies({f->family()});
    m_editor->mergeCurrentCharFormat(formato);
}

void socMail::tamanhoFonte()
{
    const int html = CorpoEmail::TamanhoHtml(Controlo<QComboBox>(*this, "Tamanho")->currentText());
    if (html == 0)
        return;
    QTextCharFormat formato;
    // HTML sizes 1 to 7 are the document's size adjustments -2 to 4 around size 3.
    formato.setProperty(QTextFormat::FontSizeAdjustment, html - 3);
    m_editor->mergeCurrentCharFormat(formato);
}

void socMail::palavra(int indice)
{
    // Only into the editor, never into the source view.
    if (!m_editor->isVisible() && m_fonteHtml->isVisible())
        return;
    // Escaped because insertHtml() reads markup: a keyword with angle brackets or an ampersand
    // must appear literally.
    m_editor->insertHtml(CorpoEmail::PalavrasChave().at(indice).toHtmlEscaped());
}

void socMail::Modelo(int n)
{
    const QString logo = caminhoLogo();
    // The logo replaces the attachment list, where acrescentarAnexo() would add to it.
    escrever(QStringLiteral("txtAttach"), logo);
    DadosColectividade d =
        RecordFile(DadosColectividade::fileName, DadosColectividade::length).read<DadosColectividade>(1);
    const QString html = n == 1 ? CorpoEmail::Modelo1(d, logo) : CorpoEmail::Modelo2(d, logo);
    // Both views receive the model, so it shows in whichever is open, and the earlier text is
    // replaced.
    m_fonteHtml->setPlainText(html);
    m_editor->setHtml(html);
}

void socMail::InserirTabela()
{
    CorpoEmail::Tabela t;
    t.colunas = texto(QStringLiteral("Colunas")).toInt();
    t.linhas = texto(QStringLiteral("Linhas")).toInt();
    t.borda = texto(QStringLiteral("TamLinha")).toInt();
    t.largura = texto(QStringLiteral("Largura")).toInt();
    t.corLinha = FontesCores::CorHtml(Controlo<ControlBase>(*this, "CorLinha")->readMember("BackColor").toDouble());
    t.corTabela = FontesCores::CorHtml(Controlo<ControlBase>(*this, "CorTabela")->readMember("BackColor").toDouble());
    if (m_editor->isVisible())
        m_editor->insertHtml(CorpoEmail::HtmlTabela(t));
    esconderPainel(QStringLiteral("PainelTabela"));
}

// txtAttach is itself the attachment list, with paths joined by a semicolon: a.jpg followed by
// b.pdf gives a.jpg;b.pdf. No separator is put before the first path, and duplicates are kept.
void socMail::acrescentarAnexo(const QString& caminho)
{
    const QString actual = texto(QStringLiteral("txtAttach"));
    escrever(QStringLiteral("txtAttach"), actual.isEmpty() ? caminho : actual + u';' + caminho);
}

void socMail::inserirImagem()
{
    const PastaActual pasta;
    const QString filtro = QStringLiteral("Imagens |*.bmp;*.ico;*.jpg;*.gif;*.png;*.wmf;*.emf");
    const QString titulo = QStringLiteral("Indique a Imagem a inserir");
    const QStringList escolha =
        socMailDialogos::dialogos().abrir
            ? socMailDialogos::dialogos().abrir(this, titulo, filtro, false)
            : QStringList{QFileDialog::getOpenFileName(this, titulo, {}, FileDialogs::nameFilter(filtro))};
    // A cancelled Qt dialog comes back as a list holding one empty string, so isEmpty() does not
    // notice it and the existence test has to.
    if (escolha.isEmpty() || !GerirFicheiros::FicheiroExiste(escolha.first()))
        return;
    const QString caminho = escolha.first();
    // The document stores just the path, not the picture, so the same file is also added to the
    // attachments.
    m_editor->textCursor().insertImage(caminho);
    acrescentarAnexo(caminho);
}

void socMail::AnexarFicheiro()
{
    const PastaActual pasta;
    const QString filtro = QStringLiteral("Todos os Ficheiros (*.*)|*.*|Ficheiros HTML (*.htm;*.html;*.shtml)|*.htm;"
                                          "*.html;*.shtml|Imagens (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
    const QString titulo = QStringLiteral("Indique os ficheiros a anexar");
    const QStringList escolha = socMailDialogos::dialogos().abrir
                                    ? socMailDialogos::dialogos().abrir(this, titulo, filtro, true)
                                    : QFileDialog::getOpenFileNames(this, titulo, {}, FileDialogs::nameFilter(filtro));
    for (const QString& f : escolha)
        if (!f.trimmed().isEmpty())
            acrescentarAnexo(QDir::toNativeSeparators(f));
}

void socMail::VerCodigo()
{
    ControlBase* b = Controlo<ControlBase>(*this, "BtVerCodigo");
    // The button's caption is the state: "Ver Código" means the editor is showing. The text must
    // match the one in tabela() exactly, or the first click takes the wrong branch.
    if (b->readMember(QStringLiteral("Caption")).toString() == u"Ver Código") {
        b->writeMember(QStringLiteral("Caption"), QStringLiteral("Ver Mensagem"));
        m_fonteHtml->setPlainText(htmlEditor());
        m_editor->hide();
        m_fonteHtml->show();
    } else {
        b->writeMember(QStringLiteral("Caption"), QStringLiteral("Ver Código"));
        // The source is parsed into the editor, so a trip through both views may rewrite
        // hand-typed HTML in Qt's own form.
        m_editor->setHtml(m_fonteHtml->toPlainText());
        m_fonteHtml->hide();
        m_editor->show();
    }
}

void socMail::ImprimirMensagem()
{
    QPrinter& impressora = currentPrinter();
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // The copies are made by the loop, so the printer's own count goes to 1; left at 3, three
    // passes would yield nine copies. max() guarantees at least one pass.
    const int copias = std::max(1, impressora.copyCount());
    impressora.setCopyCount(1);
    for (int i = 0; i < copias; ++i) {
        FicheiroImpresso ficheiro(impressora);
        m_editor->document()->print(&impressora);
        if (Failure f = ficheiro.concluir()) {
            MsgBox::critical(this, f.text);
            return;
        }
    }
}

void socMail::GravarEmail()
{
    const WaitCursor ampulheta;
    const PastaActual pasta;
    m_fonteHtml->setPlainText(htmlEditor());
    const QString caminho = socMailDialogos::dialogos().gravar
                                ? socMailDialogos::dialogos().gravar(this, FiltroModelos, QStringLiteral("crv"))
                                : QFileDialog::getSaveFileName(this, {}, {}, FileDialogs::nameFilter(FiltroModelos));
    if (caminho.trimmed().isEmpty())
        return;
    QString alvo = caminho;
    // "aviso" becomes "aviso.crv", while a name that already has a suffix, such as "aviso.txt", is
    // kept.
    if (QFileInfo(alvo).suffix().isEmpty())
        alvo += QStringLiteral(".crv");
    if (Failure f = ModeloEmail::Gravar(alvo, m_fonteHtml->toPlainText(), texto(QStringLiteral("txtAttach"))); f)
        MsgBox::critical(this, f.text);
}

void socMail::AbrirEmail()
{
    const PastaActual pasta;
    const QStringList escolha =
        socMailDialogos::dialogos().abrir
            ? socMailDialogos::dialogos().abrir(this, {}, FiltroModelos, false)
            : QStringList{QFileDialog::getOpenFileName(this, {}, {}, FileDialogs::nameFilter(FiltroModelos))};
    if (escolha.isEmpty() || escolha.first().trimmed().isEmpty())
        return;
    const ModeloEmail::Modelo m = ModeloEmail::Abrir(escolha.first());
    // Editor and attachments are replaced before the outcome is looked at, so the messages appear
    // over whatever Abrir() returned. falha takes precedence over danificado.
    m_editor->setHtml(m.html);
    escrever(QStringLiteral("txtAttach"), m.anexos);
    if (m.falha)
        MsgBox::critical(this, m.falha.text);
    else if (m.danificado)
        MsgBox::exclamation(this, m.danificado.text);
}
