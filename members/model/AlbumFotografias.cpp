/*
 * Selects active members by number, sex, marital status and age, and lays them out as photo cells
 * on screen, as an album of many members or as a one-page poster. LerEscolhas supplies the upper
 * limits and the value lists for the criteria; Consultar applies the criteria and hands each match
 * to a callback. ComporAlbum and ComporPoster take record numbers and turn them into CxTxt boxes
 * stored under a spool name. CodInt is the record number in both the member file and the photo
 * file, which is how the two are joined. Nothing is kept between calls: the files are opened again
 * each time.
 */
#include "members/model/AlbumFotografias.h"

#include "core/dates/Idade.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/SociosTipos.h"
#include "core/text/PrimUltNome.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace AlbumFotografias {

namespace {

// Drops only trailing spaces, the padding of fixed-width fields; leading spaces stay, and an
// all-blank field becomes empty.
QString semBrancosDireita(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// Keeps the list sorted and free of values differing only in case: with "Casado" present, "CASADO"
// is not added, so the spelling met first stays. The binary search needs every earlier insertion
// to have used the same order.
void juntar(QStringList& lista, const QString& valor)
{
    for (const QString& v : std::as_const(lista))
        if (v.compare(valor, Qt::CaseInsensitive) == 0)
            return;
    lista.insert(std::upper_bound(lista.begin(), lista.end(), valor, AntesSemCaixa), valor);
}

bool entre(const QString& valor, const QString& de, const QString& ate)
{
    // The lists sort in the text order, so the ranges compare the same way: a
    // value in small letters sorted among capitalised ones is inside the
    // default range, not above its end.
    return TextOrder::within(valor, de, ate);
}

QString primeiroUltimo(const QString& nome)
{
    QString n = semBrancosDireita(nome);
    return PrimUltNome::PrimeiroUltimoNome(n);
}

// "Sócio Nº " with the number written "000" when it is one.
QString numeroTres(const QString& numSocio)
{
    const QString t = semBrancosDireita(numSocio);
    // Text that is no number is shown as stored, less its padding; 7 becomes "007".
    const std::optional<double> v = Regional::parseNumber(t.trimmed());
    return v ? Regional::formatNumber(*v, u"000") : t;
}

// Opens the photo file only when it exists. Without it the result is empty, and caminhoFoto then
// gives every member an empty path.
std::optional<RecordFile> fotosSeExistirem()
{
    std::optional<RecordFile> fotos;
    if (GerirFicheiros::FicheiroExiste(FotoSocio::fileName))
        fotos.emplace(FotoSocio::fileName, FotoSocio::length);
    return fotos;
}

QString caminhoFoto(const std::optional<RecordFile>& fotos, double codInt)
{
    // The negated comparison also rejects NaN, which "codInt < 1" would let through to the record
    // read.
    if (!fotos || !(codInt >= 1))
        return {};
    return semBrancosDireita(fotos->readFields<&FotoSocio::CaminhoFoto>(qint64(codInt)).CaminhoFoto);
}

constexpr double Branco = 16777215;
// The value for switched-on flags in the boxes below; 0 switches them off.
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

// A strict "less than", as upper_bound in juntar requires. It must stay on the same TextOrder as
// entre, or the ends of a sorted list would no longer enclose its middle.
bool AntesSemCaixa(const QString& a, const QString& b) { return TextOrder::compare(a, b) < 0; }

// Gathers what the criteria can range over, from active members only. A number or birth date that
// gives no value counts as 0 and so never raises a maximum; a blank sex or marital status is
// listed once, as an empty entry.
Escolhas LerEscolhas(const QDate& hoje)
{
    Escolhas e;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::EstadoCivil, &FichaSocio::DataNascimento,
                      &FichaSocio::Sexo, &FichaSocio::Estado>([&](qint64, const FichaSocio& f) {
        if (!f.activo())
            return true;
        e.maiorNumero = std::max(e.maiorNumero, FichasSocios::ValorNumSocio(f.NumSocio).value_or(0));
        e.maiorIdade = std::max(e.maiorIdade, Idades::IdadeNaData(f.DataNascimento, hoje).value_or(0));
        juntar(e.sexos, f.Sexo.trimmed());
        juntar(e.estadosCivis, f.EstadoCivil.trimmed());
        return true;
    });
    return e;
}

// Maps member number to CodInt. The map's ordering lets Consultar walk a number range directly, in
// number order instead of file order. Numbers below 1 or unreadable are left out. When two active
// members share a number, the one scanned last replaces the other: records 4 and 9 both numbered
// 120 leave only 9.
std::map<double, double> TabelaNumeros()
{
    std::map<double, double> tabela;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& f) {
            if (!f.activo())
                return true;
            const double n = FichasSocios::ValorNumSocio(f.NumSocio).value_or(0);
            if (n >= 1)
                tabela[n] = f.CodInt;
            return true;
        });
    return tabela;
}

Contagem Consultar(const Criterios& c, const std::function<void(const Celula&)>& celula,
                   const std::function<bool(qint64, qint64)>& progresso)
{
    Contagem contagem;
    const std::map<double, double> tabela = TabelaNumeros();
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const std::optional<RecordFile> fotos = fotosSeExistirem();
    const qint64 total = socios.ProximoRegisto();
    qint64 feitos = 0;
    // With keys 99, 100, 150 and 201 and a range of 100 to 200, the walk starts at 100 and ends on
    // meeting 201.
    for (auto it = tabela.lower_bound(c.socioDe); it != tabela.end() && it->first <= c.socioAte; ++it) {
        const FichaSocio f = socios.read<FichaSocio>(qint64(it->second));
        // The record is read afresh after the table was built, so state and number are tested
        // again here. The number must also lie in a second range: 1 to 500 for socioDe and
        // socioAte with 100 to 200 for numeroDe and numeroAte leaves 100 to 200.
        const double numero = FichasSocios::ValorNumSocio(f.NumSocio).value_or(0);
        // A birth date that gives no age counts as 0, so such a member passes only when idadeDe is
        // 0 or less.
        const int idade = Idades::IdadeNaData(f.DataNascimento, c.hoje).value_or(0);
        if (f.Estado == FichaSocio::EstadoActivo && numero >= c.numeroDe && numero <= c.numeroAte &&
            entre(f.Sexo.trimmed(), c.sexoDe, c.sexoAte) && entre(f.EstadoCivil.trimmed(), c.civilDe, c.civilAte) &&
            idade >= c.idadeDe && idade <= c.idadeAte) {
            const QString caminho = caminhoFoto(fotos, it->second);
            const bool temFoto = GerirFicheiros::Existencia(caminho).there();
            // Counted before the photo option is applied: three matches with a photo and two
            // without give 3 and 2 even when only the three reach the callback.
            ++(temFoto ? contagem.comFoto : contagem.semFoto);
            if (!((c.opcao == Opcao::ComFoto && !temFoto) || (c.opcao == Opcao::SemFoto && temFoto)) && celula)
                celula(
                    {it->second, semBrancosDireita(f.NumSocio), primeiroUltimo(f.Nome), temFoto ? caminho : QString()});
            ++feitos;
        }
        // Asked after every member visited, matching or not, so a long stretch without matches can
        // still be cancelled. Stopping returns the counts reached so far; feitos moves only on
        // matches.
        if (progresso && !progresso(feitos, total))
            break;
    }
    return contagem;
}

QImage ImagemCelula(const QImage& foto, const QString& nome, const QString& numSocio)
{
    constexpr double Pixel = 15;          // twips
    // 567 twips make a centimetre, so one is 567 / 15 = 37.8 pixels here.
    constexpr double Cm = 567.0 / Pixel;  // pixels
    QImage img(int(CelulaLarguraTwips / Pixel), int(CelulaAlturaTwips / Pixel), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The photo is stretched to 2.5 by 3 cm whatever its proportions. A null image leaves the
    // space white, with the captions still drawn.
    if (!foto.isNull())
        p.drawImage(QRectF(0.5 * Cm, 0.5 * Cm, 2.5 * Cm, 3 * Cm), foto);
    QFont fonte(Arial);
    fonte.setPixelSize(13);  // 10 points on a 96-dpi screen
    p.setFont(fonte);
    p.setPen(QColor(0, 0, 128));
    const auto centrado = [&](const QString& t, double topoCm) {
        p.drawText(QRectF(0, topoCm * Cm, img.width(), 0.5 * Cm), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                   t);
    };
    centrado(nome, 3.7);
    centrado(QStringLiteral("Sócio Nº ") + numSocio, 4.2);
    return img;
}

// Returns 0 for a CodInt below 1 and for a number that cannot be read; TabelaNumeros holds no
// number below 1, so 0 cannot be mistaken for a listed one.
double NumeroDoSocio(double codInt)
{
    if (!(codInt >= 1))
        return 0;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    return FichasSocios::ValorNumSocio(socios.readFields<&FichaSocio::NumSocio>(qint64(codInt)).NumSocio).value_or(0);
}

int ComporAlbum(const std::vector<double>& codInts, double socioDe, double socioAte, const CoresListagem& cores,
                const QString& spool, const std::function<void(int, int)>& progresso)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const std::optional<RecordFile> fotos = fotosSeExistirem();
    QList<CxTxt> lote;
    // Appends a box with the common look and returns a reference for adjusting it. Finish with
    // that reference before the next call, since another append may move the list's elements.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        CxTxt c = CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool);
        c.BackColor = c.BorderColor = Branco;
        c.FontName = Arial;
        c.FontSize = 8;
        c.FontBold = Sim;
        c.ForeColor = cores.CorTextoDados;
        c.Transparente = Sim;
        lote.append(c);
        return lote.back();
    };
    const auto inicio = [&](int pagina) {
        // The finished page's boxes are written and cleared before the next header goes out; on
        // the first page the list is still empty.
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, Titulo, Centro, 1, 20, 4, 5);
        t.FontSize = 14;
        t.ForeColor = cores.CorTitulo;
    };
    int pagina = 1;
    inicio(pagina);
    // The offset of 1.5 puts the first photos at 5.5, below the title that ends at 5.
    double x = 0, y = 1.5;
    const int total = int(codInts.size());
    for (int i = 0; i < total; ++i) {
        const double cod = codInts[size_t(i)];
        // Codes below 1 and members outside the range take no cell, so the grid closes up without
        // gaps; progress still counts them.
        if (cod >= 1) {
            const FichaSocio f = socios.read<FichaSocio>(qint64(cod));
            const double numero = FichasSocios::ValorNumSocio(f.NumSocio).value_or(0);
            if (numero >= socioDe && numero <= socioAte) {
                CxTxt& foto = caixa(pagina, {}, Centro, 1 + x, 3.5 + x, 4 + y, 7 + y);
                foto.ForeColor = Branco;
                foto.BorderColor = cores.CorRebordoDados;
                foto.FontSize = 10;
                foto.FontBold = 0;
                foto.Borda = Sim;
                foto.Transparente = 0;
                // The box carries the photo's path in Tipo. A member without one still gets the
                // bordered frame, unlike on the poster.
                foto.Tipo = caminhoFoto(fotos, cod);
                caixa(pagina, primeiroUltimo(f.Nome), Centro, 0.5 + x, 4 + x, 7 + y, 7.5 + y);
                caixa(pagina, QStringLiteral("Sócio Nº ") + numeroTres(f.NumSocio), Centro, 1 + x, 3.5 + x, 7.3 + y,
                      7.9 + y);
                x += 3.15;
                // Six cells fit a row: x runs from 0 to 15.75, and the sixth step makes it 18.9.
                // Rows start at y 1.5, 6, 10.5, 15 and 19.5; the next would be 24, so the page
                // turns after thirty cells.
                if (x >= 18 - 1e-9) {
                    x = 0;
                    y += 4.5;
                    if (y >= 22 - 1e-9) {
                        inicio(++pagina);
                        y = 1.5;
                    }
                }
            }
        }
        if (progresso)
            progresso(i + 1, total);
    }
    // Writes the last page's boxes, which no later call of inicio would flush.
    ImpreCxTxt::GravarCxTxt(lote);
    return pagina;
}

// Composes a single page for one member; a CodInt below 1 writes nothing, not even the header.
void ComporPoster(double codInt, const CoresListagem& cores, const QString& spool)
{
    if (!(codInt >= 1))
        return;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const std::optional<RecordFile> fotos = fotosSeExistirem();
    const FichaSocio f = socios.read<FichaSocio>(qint64(codInt));
    const QString caminho = caminhoFoto(fotos, codInt);
    QList<CxTxt> lote;
    const auto caixa = [&](const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo, int tamanho) -> CxTxt& {
        CxTxt c = CxTxt::Caixa(1, t, alinhamento, esquerda, direita, topo, baixo, spool);
        c.BackColor = c.BorderColor = Branco;
        c.FontName = Arial;
        c.FontSize = qint16(tamanho);
        c.FontBold = Sim;
        c.ForeColor = cores.CorTextoDados;
        c.Transparente = Sim;
        lote.append(c);
        return lote.back();
    };
    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    // Without a stored path the photo box is left out and the texts keep their places.
    if (!caminho.isEmpty()) {
        CxTxt& foto = caixa({}, Centro, 1, 19.3, 4.5, 27.16, 10);
        foto.ForeColor = Branco;
        foto.BorderColor = cores.CorRebordoDados;
        foto.FontBold = 0;
        foto.Transparente = 0;
        foto.Tipo = caminho;
    }
    CxTxt& numero = caixa(QStringLiteral("SÓCIO Nº ") + numeroTres(f.NumSocio), Direita, 1, 20.1, 3, 5, 32);
    numero.FontItalic = Sim;
    numero.ForeColor = cores.CorTitulo;
    // This caption and the next two share one line, starting at 1, 8 and 14.
    caixa(QStringLiteral("Nome.: ") + primeiroUltimo(f.Nome), Esquerda, 1, 20.3, 27.2, 27.7, 14);
    qint16 categoria = f.Categoria;
    caixa(QStringLiteral("Categoria.: ") + semBrancosDireita(SociosTipos::NomeCategoria(categoria)), Esquerda, 8, 21,
          27.2, 27.7, 12);
    caixa(QStringLiteral("Admitido em.: ") + FichasSocios::DataMostrada(f.DataAdmissao), Esquerda, 14, 21, 27.2, 27.7,
          12);
    ImpreCxTxt::GravarCxTxt(lote);
}

}  // namespace AlbumFotografias
