/*
 * Keeps the location maps and their localities, counts the active members behind each postal code,
 * and draws or prints the result. LerLocalidades turns a file into rows, ContagemPostal::Ler
 * gathers the members' codes, and Contar puts the counts in the rows; Desenhar and ComporImpressao
 * show those counts, so Contar has to run before them. Lines that cannot be parsed travel beside
 * the rows and must be handed to GravarLocalidades, or they vanish from the file.
 * JuntarLocalidades merges the user's edits with rows another workstation saved meanwhile.
 * Positions are twips on the picture at its natural size.
 */
#include "members/model/MapasSocios.h"

#include "core/files/FieldBytes.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace MapasSocios {

namespace {

#include "members/model/mapa/ContornoPortugal.inc"

const QColor Navy(0, 0, 128);

QFont fonteNomes(bool negrito = true)
{
    // Verdana 8 on a 96-dpi screen; DejaVu Sans stands in for Verdana.
    QFont f(QStringLiteral("DejaVu Sans"));
    // 8 points at 96 dpi are 10.67 pixels, rounded to 11. A size in pixels keeps the names the
    // same on the picture whatever the resolution of the device.
    f.setPixelSize(11);
    f.setBold(negrito);
    return f;
}

// Accepts the ASCII digits alone, which the digit arithmetic further down relies on. An empty text
// is not digits, so a caller that allows one has to test for it first.
bool soDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A position that does not parse counts as 0, so its name is drawn at the left or top edge instead
// of being lost.
double numero(const QString& t) { return Regional::parseNumber(t.trimmed()).value_or(0); }

}  // namespace

QImage MapaPortugal()
{
    QImage img(LarguraPortugal, AlturaPortugal, QImage::Format_RGB32);
    img.fill(QColor(0xE6, 0xEE, 0xF2));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath terra;
    // The loop starts again at this first point, which adds a line of no length, and closing the
    // path joins the last point to the first, so the outline need not repeat its start.
    terra.moveTo(ContornoPortugal[0][0], ContornoPortugal[0][1]);
    for (const auto& ponto : ContornoPortugal)
        terra.lineTo(ponto[0], ponto[1]);
    terra.closeSubpath();
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x50), 2));
    p.setBrush(QColor(0xF4, 0xEE, 0xD8));
    p.drawPath(terra);
    return img;
}

std::vector<LocalidadeMapa> LocalidadesPortugal()
{
    struct Vila {
        const char* nome;
        const char* codigo;
        double lat, lon;
    };
    // District seats and a few Algarve towns, with their postal zones.
    static constexpr Vila Vilas[] = {
        {"Viana do Castelo", "4900", 41.693, -8.832},
        {"Braga", "4700", 41.545, -8.426},
        {"Porto", "4000", 41.150, -8.611},
        {"Vila Real", "5000", 41.300, -7.744},
        {"Bragança", "5300", 41.806, -6.757},
        {"Aveiro", "3800", 40.640, -8.653},
        {"Viseu", "3500", 40.657, -7.914},
        {"Guarda", "6300", 40.537, -7.268},
        {"Coimbra", "3000", 40.203, -8.410},
        {"Castelo Branco", "6000", 39.822, -7.491},
        {"Leiria", "2400", 39.744, -8.807},
        {"Santarém", "2000", 39.236, -8.686},
        {"Portalegre", "7300", 39.297, -7.428},
        {"Lisboa", "1000", 38.722, -9.139},
        {"Setúbal", "2900", 38.524, -8.888},
        {"Évora", "7000", 38.571, -7.907},
        {"Beja", "7800", 38.015, -7.863},
        {"Faro", "8000", 37.019, -7.930},
        {"Albufeira", "8200", 37.089, -8.250},
        {"Portimão", "8500", 37.138, -8.537},
        {"Lagos", "8600", 37.102, -8.674},
    };
    std::vector<LocalidadeMapa> l;
    for (const Vila& v : Vilas) {
        // A degree of longitude is shorter on the ground than one of latitude, hence the extra
        // cosine factor for x alone. Latitude grows northwards and y downwards, so the latitude is
        // subtracted from the reference one.
        const double px = ProjeccaoOx + (v.lon - ProjeccaoLon0) * ProjeccaoCosLat * ProjeccaoK;
        const double py = ProjeccaoOy + (ProjeccaoLat1 - v.lat) * ProjeccaoK;
        // Decoded before it is measured: Évora counts as 5 letters, though its É takes two bytes
        // in UTF-8.
        const QString nome = QString::fromUtf8(v.nome);
        // The name about centred over the town (7 pixels a letter), its badge below on the town.
        const double x = std::round((px - 3.5 * double(nome.size())) * TwipsPixel);
        // The position is the name's top left corner, so it is lifted 300 twips to stand above the
        // town. Rounding leaves whole numbers, which is how the texts are stored.
        const double y = std::round(py * TwipsPixel - 300);
        l.push_back({QString::number(x), QString::number(y), QString::fromLatin1(v.codigo), nome});
    }
    return l;
}

bool LocalidadesDoMapaPortugal(const QString& ficheiro)
{
    return ficheiro.compare(MapasLocalizacao::FicheiroLocalidades(1), Qt::CaseInsensitive) == 0;
}

QStringList ListaMapas()
{
    QStringList l{NomePortugal};
    if (!GerirFicheiros::FicheiroExiste(MapaLocalizacao::fileName))
        return l;
    const RecordFile f(MapaLocalizacao::fileName, MapaLocalizacao::length);
    f.scanRecords<MapaLocalizacao>([&](qint64 n, const MapaLocalizacao& m) {
        // A map out of use is skipped but still takes up its record, so the others keep their
        // numbers. Record 1 is listed as "02-" and its name, record 9 as "10-" and its name.
        if (m.emUso())
            l << QStringLiteral("%1-%2").arg(n + 1, 2, 10, QLatin1Char('0')).arg(m.NomeMapa.trimmed());
        return true;
    });
    return l;
}

int NumeroDaEntrada(const QString& entrada)
{
    // Cuts at the first hyphen, so a hyphen in the map's name does no harm: "02-Vila-Nova" gives
    // 2. An entry without a leading number gives 0.
    const qsizetype traco = entrada.indexOf(u'-');
    bool ok = false;
    const int n = (traco < 0 ? entrada : entrada.left(traco)).trimmed().toInt(&ok);
    return ok ? n : 0;
}

MapaLocalizacao LerMapa(int numero)
{
    // Map 2 is record 1, and map 1 has no record. The default returned here has Estado 1 and so
    // passes emUso(); its empty name and path are what tell it from a stored map.
    if (numero < 2 || !GerirFicheiros::FicheiroExiste(MapaLocalizacao::fileName))
        return {};
    const RecordFile f(MapaLocalizacao::fileName, MapaLocalizacao::length);
    return f.read<MapaLocalizacao>(numero - 1);
}

std::optional<qint64> GravarMapa(double numReg, const QString& nome, const QString& caminho, Failure* falha)
{
    qint64 n = qint64(numReg);
    // A number below 1 asks for a new map, which takes the next free record; any other rewrites
    // the record of that number and puts it in use. The result is the record number, one less than
    // the map's number.
    if (n < 1) {
        const RecordFile f(MapaLocalizacao::fileName, MapaLocalizacao::length);
        n = f.ProximoRegisto();
    }
    MapaLocalizacao m;
    m.NumReg = double(n);
    m.NomeMapa = nome;
    m.CaminhoImagem = caminho;
    m.Estado = 1;
    const Failure f = RegistosSocio::GravarRegisto(MapaLocalizacao::fileName, MapaLocalizacao::length, n,
                                                   recordBytes(m), QStringLiteral("o mapa"), {});
    if (f) {
        if (falha)
            *falha = f;
        return std::nullopt;
    }
    return n;
}

std::vector<Linha> LerLocalidades(const QString& ficheiro, QStringList* danificadas)
{
    std::vector<Linha> linhas;
    // The built-in map's list is ours until the association saves its own:
    // read, never made just to be read (a folder that may only be read shows
    // it as one that may be written does).
    if (LocalidadesDoMapaPortugal(ficheiro) && !GerirFicheiros::FicheiroExiste(ficheiro)) {
        // The closing 0 is the member count, which stays so until Contar fills it in.
        for (const LocalidadeMapa& l : LocalidadesPortugal())
            linhas.push_back({l.Localidade, l.CodigoPostal, l.X, l.Y, 0});
        return linhas;
    }
    // A list that is there but cannot be read raises: read as empty, the
    // next save would write the map's localities over with the rows typed.
    const QString texto = Cp1252::decode(GerirFicheiros::LerFicheiro(ficheiro).bytes);
    // Splitting at LF and dropping a CR reads files with either line ending. The empty piece after
    // the last line end is passed over as a blank line, and blank lines are not kept for the next
    // save.
    for (QString linha : texto.split(u'\n')) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        // The strict test comes first because ler alone would accept a line with a fifth item, and
        // that item would be lost at the next save.
        if (!LocalidadeMapa::inteira(linha)) {
            if (danificadas)
                *danificadas << linha;
        } else if (const std::optional<LocalidadeMapa> l = LocalidadeMapa::ler(linha)) {
            linhas.push_back({l->Localidade, l->CodigoPostal, l->X, l->Y, 0});
        }
    }
    return linhas;
}

Failure GravarLocalidades(const QString& ficheiro, const std::vector<Linha>& linhas, const QStringList& danificadas)
{
    QString texto;
    // The items go in the file's order, X, Y, code and name, which is not the order of the fields
    // in a row. Damaged lines follow after all the rows, in the order they were read, wherever
    // they stood before.
    for (const Linha& l : linhas)
        texto += LocalidadeMapa{l.x, l.y, l.codigo, l.localidade}.linha() + QStringLiteral("\r\n");
    for (const QString& d : danificadas)
        texto += d + QStringLiteral("\r\n");
    return saveWholeFile(ficheiro, Cp1252::encode(texto));
}

QList<TextoGravavel::Campo> NomesAGravar(const std::vector<Linha>& linhas)
{
    QList<TextoGravavel::Campo> campos;
    for (const Linha& l : linhas)
        campos.push_back({QStringLiteral("Localidade %1").arg(l.codigo), l.localidade});
    return campos;
}

QString AvisoLinhasDanificadas(const QString& ficheiro, const QStringList& danificadas)
{
    if (danificadas.isEmpty())
        return {};
    // With 12 damaged lines the message shows the first 10 and an ellipsis, but still gives the
    // count as 12.
    constexpr int Mostradas = 10;
    QStringList mostradas = danificadas.mid(0, Mostradas);
    if (danificadas.size() > Mostradas)
        mostradas << QStringLiteral("…");
    // The texts go into one call of arg, which replaces the markers in a single pass: a damaged
    // line that itself contains "%1" is shown as it is. Chained calls would fill it in.
    if (danificadas.size() == 1)
        return QStringLiteral("Há 1 linha no ficheiro \"%1\" que não se consegue ler como localidade:\n%2\n"
                              "Não aparece no mapa e fica no ficheiro como está quando gravar as localidades.")
            .arg(ficheiro, mostradas.join(u'\n'));
    return QStringLiteral("Há %1 linhas no ficheiro \"%2\" que não se conseguem ler como localidades:\n%3\n"
                          "Não aparecem no mapa e ficam no ficheiro como estão quando gravar as localidades.")
        .arg(QString::number(danificadas.size()), ficheiro, mostradas.join(u'\n'));
}

// A three-way merge: `carregadas` is what the user started from, `minhas` what he has now,
// `actuais` what the file holds now. Loaded A and B, with B changed to B2 under the same code, and
// a file that has gained C meanwhile, give A, C, B2. A changed row thus moves to the end.
std::vector<Linha> JuntarLocalidades(const std::vector<Linha>& carregadas, const std::vector<Linha>& minhas,
                                     const std::vector<Linha>& actuais)
{
    // The member count is left out of the comparison: it is derived, and a recount must not make a
    // row look edited.
    const auto igual = [](const Linha& a, const Linha& b) {
        return a.localidade == b.localidade && a.codigo == b.codigo && a.x == b.x && a.y == b.y;
    };
    // Takes one row equal to `l` out of `de`: true when there was one.
    const auto tirar = [&](std::vector<Linha>& de, const Linha& l) {
        const auto i = std::find_if(de.begin(), de.end(), [&](const Linha& x) { return igual(x, l); });
        if (i == de.end())
            return false;
        de.erase(i);
        return true;
    };
    // What the user removed (or changed away from) and what the user added.
    std::vector<Linha> removidas = carregadas, acrescentadas;
    // Each match uses up one loaded row, so two equal rows loaded and one kept means one removed.
    // What stays in `removidas` was deleted or is the old version of a changed row.
    for (const Linha& l : minhas)
        if (!tirar(removidas, l))
            acrescentadas.push_back(l);
    std::vector<Linha> resultado = actuais;
    std::vector<Linha> mudadas;  // rows the user changed: their old version was loaded
    for (const Linha& l : removidas) {
        tirar(resultado, l);
        mudadas.push_back(l);
    }
    // A row of the result that is neither among the user's rows nor among the loaded ones came
    // from another workstation.
    const auto doUtilizador = [&](const Linha& l) {
        return std::any_of(minhas.begin(), minhas.end(), [&](const Linha& m) { return igual(m, l); }) ||
               std::any_of(carregadas.begin(), carregadas.end(), [&](const Linha& m) { return igual(m, l); });
    };
    for (const Linha& l : acrescentadas) {
        // A change of a row the other workstation removed meanwhile is dropped.
        const bool mudada = std::any_of(mudadas.begin(), mudadas.end(), [&](const Linha& m) {
            // Old and new version are paired by postal code. When the code is gone from the file
            // the other user deleted the row, and adding the new version would bring it back. A
            // row whose code the user altered is not paired, and counts as one removal and one
            // addition.
            return m.codigo == l.codigo &&
                   !std::any_of(actuais.begin(), actuais.end(), [&](const Linha& a) { return a.codigo == m.codigo; });
        });
        if (mudada)
            continue;
        // Both users added or changed a row with the same code: the user's own row takes the
        // other's place, so the code does not appear twice.
        const auto outra = std::find_if(resultado.begin(), resultado.end(),
                                        [&](const Linha& r) { return r.codigo == l.codigo && !doUtilizador(r); });
        if (outra != resultado.end())
            *outra = l;
        else
            resultado.push_back(l);
    }
    return resultado;
}

std::optional<QString> ChavePostal(const QString& localidade)
{
    // "8200-514 Albufeira" gives "8200514" and "8200 Albufeira" gives "8200". The fifth character
    // is skipped whatever it is, and fewer than three digits after it leave the zone alone.
    // ContagemPostal::Ler repeats this rule on bytes, so the two must change together.
    const QString zona = localidade.left(4);
    if (zona.size() < 4 || !soDigitos(zona))
        return std::nullopt;
    const QString resto = localidade.mid(5, 3);
    return resto.size() == 3 && soDigitos(resto) ? zona + resto : zona;
}

namespace {

// The digit value of a character, -1 for any other.
int digito(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; }

// The number of `n` digits of `t` from `de`, or -1 when one is no digit.
int digitos(const QString& t, qsizetype de, int n)
{
    // Too short a text is refused before it is indexed. The -1 cannot be taken for a value, since
    // "0000" is a valid 0. Callers ask for at most 7 digits, which fit an int.
    if (t.size() < de + n)
        return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = digito(t[de + i]);
        if (d < 0)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// The same over a text field's stored bytes: a byte is a digit exactly when
// the character it decodes to is one, and the padding its decoding drops is
// no digit either.
int digitos(QByteArrayView t, qsizetype de, int n)
{
    if (t.size() < de + n)
        return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = t[de + i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

void ContagemPostal::juntar(const QString& chave, int n)
{
    const int zona = digitos(chave, 0, 4);
    if (zona < 0)
        return;
    // Takes keys in the form ChavePostal gives: 8200514 is stored as 8200 * 1000 + 514, once per
    // member, and 8200 adds to its zone's counter. A key of another length, or with other
    // characters, adds nothing.
    const int resto = chave.size() == 7 ? digitos(chave, 4, 3) : -1;
    if (resto >= 0)
        m_codigos.insert(m_codigos.end(), size_t(std::max(0, n)), zona * 1000 + resto);
    else if (chave.size() == 4)
        m_zonas[size_t(zona)] += n;
    // The binary search in contar needs sorted codes. Sorting at each call is why Ler fills the
    // lists itself and sorts once at the end.
    ordenar();
}

void ContagemPostal::ordenar()
{
    // The keys are below 10,000,000 (< 2^24): three passes of a byte each
    // put 100,000 of them in order in a fraction of a comparison sort.
    const auto dentro = [](int k) { return k >= 0 && k < (1 << 24); };
    // A key outside 24 bits would be misplaced by the three byte passes, so such a list goes to
    // the ordinary sort.
    if (!std::all_of(m_codigos.begin(), m_codigos.end(), dentro)) {
        std::sort(m_codigos.begin(), m_codigos.end());
        return;
    }
    std::vector<int> outro(m_codigos.size());
    for (int desvio = 0; desvio < 24; desvio += 8) {
        // Counts are kept one slot up, so after the running sum slot b holds how many keys have a
        // smaller byte, which is where those with byte b begin.
        std::array<size_t, 257> inicio{};
        for (const int k : m_codigos)
            ++inicio[size_t((k >> desvio) & 0xFF) + 1];
        for (size_t b = 1; b < inicio.size(); ++b)
            inicio[b] += inicio[b - 1];
        // Keys are taken in their present order, so equal bytes keep the order of the pass before;
        // the lowest byte must therefore go first. 8200514 is 0x7D2142 and is placed by 0x42, then
        // 0x21, then 0x7D.
        for (const int k : m_codigos)
            outro[inicio[size_t((k >> desvio) & 0xFF)]++] = k;
        m_codigos.swap(outro);
    }
}

ContagemPostal ContagemPostal::Ler()
{
    ContagemPostal c;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    // The locality is read from its bytes: no text is made for 100,000 members.
    using Numeros = Fields<&FichaSocio::CodInt, &FichaSocio::Estado>;
    const FieldBytes localidade(&FichaSocio::Localidade);
    FichaSocio f;
    socios.scan([&](qint64, QByteArrayView bytes) {
        // Only the two fields that activo() needs here are decoded, into one record used again for
        // each member.
        Numeros::apply(Numeros::places(), bytes.data(), 0, f);
        if (!f.activo())
            return true;
        // The key rule of ChavePostal, on the digits themselves.
        const QByteArrayView texto = localidade.text(bytes);
        const int zona = digitos(texto, 0, 4);
        // A member whose locality does not begin with four digits is in no count at all, not even
        // that of an empty code.
        if (zona < 0)
            return true;
        const int resto = digitos(texto, 5, 3);
        if (resto >= 0)
            c.m_codigos.push_back(zona * 1000 + resto);
        else
            ++c.m_zonas[size_t(zona)];
        return true;
    });
    c.ordenar();
    return c;
}

int ContagemPostal::contar(const QString& codigo) const
{
    const qsizetype n = codigo.size();
    // No key is longer than 7 digits, and the limit also keeps the value and the products below
    // within an int.
    if (n > 7)
        return 0;
    const int valor = n == 0 ? 0 : digitos(codigo, 0, int(n));
    if (valor < 0)
        return 0;
    int total = 0;
    // Seven-digit keys whose first n digits are the code's.
    int escala7 = 1;
    for (qsizetype i = n; i < 7; ++i)
        escala7 *= 10;
    // The code is a prefix. "82" gives 82 and a scale of 100,000, so the keys from 8200000 up to
    // but not including 8300000 count; "8200514" has scale 1 and matches itself alone. An empty
    // code gives 0 to 9999999, that is every key.
    total += int(std::lower_bound(m_codigos.begin(), m_codigos.end(), (valor + 1) * escala7) -
                 std::lower_bound(m_codigos.begin(), m_codigos.end(), valor * escala7));
    // Zone keys, for a code of four digits or fewer.
    if (n <= 4) {
        int escala4 = 1;
        for (qsizetype i = n; i < 4; ++i)
            escala4 *= 10;
        // "82" adds the zones 8200 to 8299 and "8200" just its own. From five digits on a bare
        // zone cannot be said to match, and is not counted.
        for (int z = valor * escala4; z < (valor + 1) * escala4; ++z)
            total += m_zonas[size_t(z)];
    }
    return total;
}

void Contar(std::vector<Linha>& linhas, const ContagemPostal& contagem)
{
    // Rows are counted separately, so a member with 8200-514 is in both the row "8200" and the row
    // "8200514"; the counts need not add up to the number of members.
    for (Linha& l : linhas)
        l.socios = contagem.contar(l.codigo);
}

QList<int> Zooms()
{
    QList<int> z;
    for (int p = 10; p <= 200; p += 10)
        z << p;
    for (int p = 250; p <= 2500; p += 50)
        z << p;
    return z;
}

std::optional<Emblema> EmblemaDe(int socios)
{
    // Keeps the digit count between 1 and 4, the rows of the table. From 10,000 on there is no
    // badge, and Desenhar writes the number alone.
    if (socios <= 0 || socios >= 10000)
        return std::nullopt;
    const int digitos = int(QString::number(socios).size());
    // Each row holds the distance down from the name's position and the three radii, outermost
    // first, in twips. 125 members have three digits and take 500 with 240, 220 and 200.
    static constexpr Emblema tabela[] = {
        {380, {140, 120, 100}}, {450, {190, 170, 150}}, {500, {240, 220, 200}}, {550, {290, 270, 250}}};
    return tabela[digitos - 1];
}

QImage Desenhar(const QImage& mapa, const std::vector<Linha>& linhas)
{
    QImage img = mapa.convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont fonte = fonteNomes();
    p.setFont(fonte);
    const QFontMetricsF medida(fonte);
    const auto escrever = [&](double xTwips, double yTwips, const QString& t, const QColor& cor) {
        p.setPen(cor);
        // drawText places the baseline, so the ascent is added to make the position the top of the
        // text.
        p.drawText(QPointF(xTwips / TwipsPixel, yTwips / TwipsPixel + medida.ascent()), t);
    };
    for (const Linha& l : linhas) {
        const double x = numero(l.x), y = numero(l.y);
        // Four white copies around the name give it a pale edge that keeps it readable on any
        // picture. They have to be drawn before the navy one, which would otherwise be covered.
        for (const auto& [dx, dy] : {std::pair{0, -10}, {0, 10}, {30, 10}, {30, -10}})
            escrever(x + dx, y + dy, l.localidade, Qt::white);
        escrever(x + 10, y, l.localidade, Navy);
        if (l.socios <= 0)
            continue;
        // The middle of the name: the measured width is in pixels and is turned into twips before
        // it is added to x, then the sum goes back to pixels.
        const double cx = (x + medida.horizontalAdvance(l.localidade) * TwipsPixel / 2) / TwipsPixel;
        const QString contagem = QString::number(l.socios);
        const std::optional<Emblema> e = EmblemaDe(l.socios);
        const double cy = (y + (e ? e->dy : 380)) / TwipsPixel;
        if (e) {
            const QColor contornos[] = {Qt::black, Qt::white, Qt::red};
            // From the largest circle to the smallest, each filled, so that the next leaves just a
            // rim of the one before: black outside, then white, then red.
            for (int i = 0; i < 3; ++i) {
                p.setPen(contornos[i]);
                p.setBrush(Qt::red);
                const double r = e->raios[i] / TwipsPixel;
                p.drawEllipse(QPointF(cx, cy), r, r);
            }
        }
        p.setPen(e ? QColor(Qt::white) : Navy);
        // A box centred on the badge and wider than the number, so the text is centred whatever
        // its digits.
        const QRectF caixa(cx - 100, cy - medida.height() / 2, 200, medida.height());
        p.drawText(caixa, Qt::AlignCenter, contagem);
    }
    return img;
}

namespace {

constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

int ComporImpressao(const QString& titulo, const QString& imagem, QSize tamanho, bool mapaPortugal,
                    const std::vector<Linha>& linhas, const CoresListagem& cores, const QString& spool)
{
    QList<CxTxt> lote;
    // Returns the box just added so the caller can finish it. The reference must not be used after
    // another call, as the list may move its elements when it grows.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo, int tamanhoLetra) -> CxTxt& {
        CxTxt c = CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool);
        c.FontName = QStringLiteral("Arial");
        c.FontSize = qint16(tamanhoLetra);
        lote.append(c);
        return lote.back();
    };
    const auto inicio = [&](int pagina) {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, titulo, Centro, 1, 20, 4, 4.5, 14);
        t.FontBold = Sim;
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
    };
    const auto desenho = [&](double esquerda, double direita, double baixo) {
        CxTxt& d = caixa(1, {}, Centro, esquerda, direita, 5, baixo, 10);
        d.Tipo = imagem;
        d.Borda = Sim;
        d.ForeColor = cores.CorTitulo;
        d.BackColor = d.BorderColor = Branco;
    };
    int pagina = 1;
    inicio(pagina);
    // At least 1, so that a picture without a size does not divide by zero.
    const double w = std::max(1, tamanho.width()), h = std::max(1, tamanho.height());
    if (!mapaPortugal) {
        double largura = 20, altura = 20 * h / w;
        // The picture starts at 5 cm. One of 1000 by 500 prints 20 by 10 cm; one of 1000 by 2000
        // would be 40 cm tall, so its height is set to 23 and its width becomes 11.5.
        if (altura + 4 > 27) {
            altura = 23;
            largura = 23 * w / h;
        }
        desenho(0, largura, 5 + altura);
        // A user's map prints as the picture alone, with no table of counts; the batch has to be
        // written before leaving.
        ImpreCxTxt::GravarCxTxt(lote);
        return pagina;
    }
    desenho(1, 12, 5 + 11 * (h / w));
    // Offsets of the table's current cell: x moves from column to column and y from row to row,
    // starting at 3 below the page's title.
    double x = 0, y = 3;
    const auto cabecas = [&] {
        for (const auto& [texto, x1, x2] : {std::tuple{"Localidade", 12.2, 14.2}, {"Quant.", 14.2, 14.8}}) {
            CxTxt& c = caixa(pagina, QString::fromLatin1(texto), Centro, x1 + x, x2 + x, 2.5 + y, 2.8 + y, 7);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoDados;
            c.Borda = Sim;
            c.Tipo = cores.ImagemFundoFixo.trimmed();
        }
    };
    cabecas();
    for (const Linha& l : linhas) {
        if (l.socios <= 0)
            continue;
        const auto dados = [&](CxTxt& c) {
            c.ForeColor = cores.CorTextoDados;
            c.BackColor = cores.CorFundoDados;
            c.BorderColor = cores.CorRebordoDados;
            c.Borda = Sim;
        };
        CxTxt& nome = caixa(pagina, l.localidade, Esquerda, 12.2 + x, 14.2 + x, 2.8 + y, 3.1 + y, 7);
        nome.Tipo = QStringLiteral("diminui");
        dados(nome);
        dados(caixa(pagina, QString::number(l.socios), Direita, 14.2 + x, 14.8 + x, 2.8 + y, 3.1 + y, 7));
        y += 0.3;
        // Some 70 rows fill a column. The next starts 2.8 cm to the right with headings of its
        // own, as does the first column of a new page. The picture is on page 1 only, but the
        // columns keep their places on later pages.
        if (y > 24) {
            y = 3;
            x += 2.8;
            // A fourth column would print off the sheet (20.6 to 23.2 cm): a new page instead.
            if (x > 5.6 + 1e-9) {
                x = 0;
                inicio(++pagina);
            }
            cabecas();
        }
    }
    ImpreCxTxt::GravarCxTxt(lote);
    return pagina;
}

std::optional<QString> RecusaNovaLocalidade(const std::vector<Linha>& linhas, const QString& codigo,
                                            const QString& nome)
{
    // Looked for first, because JuntarLocalidades pairs rows by their code and counts on one row
    // for each.
    for (const Linha& l : linhas)
        if (l.codigo == codigo)
            return QStringLiteral("O código postal já existe!");
    if (!soDigitos(codigo) || (codigo.size() != 4 && codigo.size() != 7))
        return QStringLiteral("O código Postal que Introduziu não é válido...") + u'\r' +
               QStringLiteral("Escreva por Exemplo Para 8200-514; Escreva 8200514");
    // The name is written between quotes without escaping, so one inside it would make the line
    // unreadable as a locality.
    if (nome.contains(u'"'))
        return QStringLiteral("O nome da localidade não pode conter aspas (\").");
    return std::nullopt;
}

std::optional<QString> RecusaEdicao(int coluna, const QString& texto)
{
    if (coluna == 0)
        return texto.contains(u'"') ? std::optional(QStringLiteral("O nome da localidade não pode conter aspas (\")."))
                                    : std::nullopt;
    // Looser than for a new locality: a cell may be emptied or hold a shorter code such as "82",
    // which contar takes as a prefix.
    if (coluna == 1 && !texto.isEmpty() && !soDigitos(texto))
        return QStringLiteral("O código postal só pode ter algarismos.");
    // Refused here because numero would otherwise silently draw the name at 0.
    if ((coluna == 2 || coluna == 3) && !Regional::parseNumber(texto.trimmed()))
        return QStringLiteral("A posição tem de ser um número.");
    return std::nullopt;
}

}  // namespace MapasSocios
