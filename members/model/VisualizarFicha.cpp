#include "members/model/VisualizarFicha.h"

#include "core/files/FieldBytes.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/FichaBancaria.h"
#include "core/records/LedgerRecords.h"
#include "core/records/RegistoSocio.h"
#include "core/records/Saldos.h"
#include "core/records/SociosTipos.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/nibS.h"
#include "members/model/FotografiaSocio.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <system_error>
#include <type_traits>

namespace VisualizarFicha {

namespace {

QString semBrancosFinais(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

bool depoisDeUmBranco(const QString& t) { return semBrancosFinais(t) > QStringLiteral(" "); }

// A member's second record as a new "socsave2.dbf" holds it.
FichaSocio2 ficha2Nova()
{
    FichaSocio2 nova;
    nova.Email = QString(100, u' ');
    nova.Periodicidade = FichaSocio2::Anual;
    return nova;
}

// Record n of a file a member may have no record in yet: a missing file (one
// the viewer could not make, in a folder that may only be read) reads as the
// record the made file would hold: an empty one, or a new second record. A
// damaged record (the file ends inside it, or its texts hold zeros) is none
// of its fields: an empty record, and what it held (`perdido`) is told in
// `danificados`.
template <class R> R registoOpcional(qint64 n, const QString& perdido, QStringList& danificados)
{
    if (GerirFicheiros::FicheiroExiste(R::fileName)) {
        const RecordFile f(R::fileName, R::length);
        const QByteArray bytes = f.readRecord(n);
        if (const Failure d = RegistosSocio::Danificado<R>(f, n, bytes, perdido); d) {
            danificados << d.text;
            return R{};
        }
        return recordFromBytes<R>(bytes);
    }
    if constexpr (std::is_same_v<R, FichaSocio2>)
        return ficha2Nova();
    return R{};
}

}  // namespace

Criacao CriarFicha2SeFaltar(Failure* motivo)
{
    if (GerirFicheiros::FicheiroExiste(FichaSocio2::fileName))
        return Criacao::JaExistia;
    if (!WholeFiles::mayCreate(FichaSocio2::fileName))
        return Criacao::SoLeitura;
    const auto falhou = [&](const Failure& f) {
        if (motivo)
            *motivo = f;
        return Criacao::Falhou;
    };
    Failure falha;
    const std::optional<qint32> contador = ContadorCodInt::UltimoNum(&falha);
    if (!contador)
        return falhou(falha);
    // No more records than the member file has: a counter far beyond it must
    // not fill the disk.
    const qint64 registos =
        std::min<qint64>(*contador, RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount());
    const QByteArray registo = recordBytes(ficha2Nova());
    constexpr qint64 porBloco = 1024;
    WholeFileWriter out(FichaSocio2::fileName);
    QByteArray bloco;
    for (qint64 primeiro = 1; primeiro <= registos; primeiro += porBloco) {
        const qint64 n = std::min(porBloco, registos - primeiro + 1);
        if (bloco.size() != n * FichaSocio2::length)
            bloco = registo.repeated(n);
        if (!out.write(bloco))
            break;
    }
    if (const Failure f = out.commit(); f)
        return falhou(f);
    return Criacao::Criado;
}

DisposicaoCampos Dispor(const std::array<CampoSubFicha, SubFichaSocio::Campos>& definicoes)
{
    DisposicaoCampos d;
    int deslocamento = 0;
    for (size_t i = 0; i < definicoes.size(); ++i) {
        const CampoSubFicha& c = definicoes[i];
        LugarCampo& l = d.campos[i];
        l.titulo = c.Titulo;
        l.largura = c.larguraTwips();
        if (c.Visivel == 1) {
            l.estado = LugarCampo::Mostrado;
            l.topo = TopoCampos + deslocamento;
            deslocamento += PassoCampos;
        } else if (c.Visivel == 0) {
            l.estado = LugarCampo::Oculto;
        }
    }
    d.alturaPainel = AlturaPainelBase + deslocamento;
    return d;
}

DisposicaoCampos LerDisposicao() { return Dispor(LerDefinicoesSubFicha().campos); }

std::optional<Quota> QuotaDoSocio(double periodicidade, double quotaAnual)
{
    static const struct {
        double periodicidade;
        const char* tipo;
        double divisor;
    } tabela[] = {{1, "Anual", 1}, {2, "Semestral", 2}, {3, "Trimestral", 4}, {4, "Mensal", 12}};
    for (const auto& t : tabela)
        if (periodicidade == t.periodicidade)
            return Quota{QString::fromUtf8(t.tipo), Regional::formatNumber(quotaAnual / t.divisor, u"0.00")};
    return std::nullopt;
}

QString VerCobrador(double codInt)
{
    return Cobradores::EntradaCobrador(codInt > 0 ? FichasSocios::CodCobradorDoSocio(codInt) : 0);
}

bool TemObservacoes(const ObservacoesSocio& o)
{
    return depoisDeUmBranco(o.OutrasObservacoes) || depoisDeUmBranco(o.Louvores) || depoisDeUmBranco(o.Castigos) ||
           depoisDeUmBranco(o.Cargos);
}

bool PagaPorTransferencia(double codInt)
{
    const FichaBancaria b = FichasBancarias::Ler(codInt);
    const QString nib = semBrancosFinais(b.CodBanco) + semBrancosFinais(b.CodBalcao) + semBrancosFinais(b.NumConta) +
                        semBrancosFinais(b.DigitosControlo);
    return nibS::ValidaNIB(nib) == nibS::NIBValido;
}

QString ValorZero() { return Regional::formatNumber(0, u"0.00"); }

std::optional<Ficha> LerFicha(double codInt, QString* recusa)
{
    if (!(codInt >= 1))
        return std::nullopt;
    const qint64 n = qint64(codInt);
    // The member's own record cut or damaged: the list left him out, and so
    // does the sheet.
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    if (socios.registoCortado() == n) {
        if (recusa)
            *recusa = FichasSocios::AvisoRegistoCortado(socios, QStringLiteral("da ficha"));
        return std::nullopt;
    }
    const QByteArray registo = socios.readRecord(n);
    if (FichasSocios::FichaDanificada(registo)) {
        if (recusa)
            *recusa = FichasSocios::AvisoFichasDanificadas({n}, QStringLiteral("da ficha"));
        return std::nullopt;
    }
    Ficha f;
    f.CodInt = codInt;
    f.observacoes = TemObservacoes(
        registoOpcional<ObservacoesSocio>(n, QStringLiteral("não se sabe se este sócio tem observações"), f.avisos));
    const FichaSocio s = recordFromBytes<FichaSocio>(registo);
    const FichaSocio2 s2 = registoOpcional<FichaSocio2>(
        n, QStringLiteral("o e-mail e a quota deste sócio não podem ser mostrados"), f.avisos);
    double quotaAnual = 0;
    if (s.Categoria >= 1 && s.Categoria <= CategoriaSocio::Maximo)
        quotaAnual = RecordFile(CategoriaSocio::fileName, CategoriaSocio::length)
                         .readFields<&CategoriaSocio::QuotaAnual>(s.Categoria)
                         .QuotaAnual;
    f.Email = semBrancosFinais(s2.Email);
    f.quota = QuotaDoSocio(s2.Periodicidade, quotaAnual);

    f.Nsocio = semBrancosFinais(s.NumSocio);
    f.Nome = semBrancosFinais(s.Nome);
    f.Morada = semBrancosFinais(s.Morada);
    f.Localidade = semBrancosFinais(s.Localidade);
    f.Telef1 = semBrancosFinais(s.Telefone);
    f.Telef2 = semBrancosFinais(s.TelefoneTrabalho);
    f.Telem = semBrancosFinais(s.Telemovel);
    f.Nacional = semBrancosFinais(s.Nacionalidade);
    f.Natural = semBrancosFinais(s.Naturalidade);
    f.Sexo = semBrancosFinais(s.Sexo);
    f.Profissao = semBrancosFinais(s.Profissao);
    f.Civil = semBrancosFinais(s.EstadoCivil);
    f.BINum = semBrancosFinais(s.NumBI);
    f.EmitidoPor = semBrancosFinais(s.EmissorBI);
    f.Contrib = semBrancosFinais(s.NIF);
    f.Admitido = FichasSocios::DataMostrada(semBrancosFinais(s.DataAdmissao));
    f.DataNasc = FichasSocios::DataMostrada(semBrancosFinais(s.DataNascimento));
    f.EmitidoEm = FichasSocios::DataMostrada(semBrancosFinais(s.DataEmissaoBI));
    f.BiVal = FichasSocios::DataMostrada(semBrancosFinais(s.DataValidadeBI));
    qint16 categoria = s.Categoria;
    f.Tipo = SociosTipos::NomeCategoria(categoria);

    // The account totals; a balance that cannot be known shows none of its figures.
    const Saldos saldos = Saldos::DasContas({codInt});
    const std::optional<Saldos::Somas> somas = saldos.somas(codInt);
    f.Debito = MoedaCentimos(somas ? std::optional(somas->debito) : std::nullopt);
    f.Credito = MoedaCentimos(somas ? std::optional(somas->credito) : std::nullopt);
    f.Saldo = saldos.de(codInt).moeda();

    f.foto = FotografiaSocio::Caminho(codInt);
    if (const Failure foto = FotografiaSocio::Ilegivel(f.foto); foto) {
        f.fotoIlegivel = true;
        f.avisos << foto.text;
    }
    const SubFichaSocio sub = registoOpcional<SubFichaSocio>(
        n, QStringLiteral("os campos extra deste sócio não podem ser mostrados"), f.avisos);
    for (size_t i = 0; i < f.extra.size(); ++i)
        f.extra[i] = semBrancosFinais(sub.Campo[i]);
    f.cobrador = VerCobrador(codInt);
    f.pagaPorBanco = PagaPorTransferencia(codInt);
    return f;
}

namespace {

// The rows of the active members among records primeiro..ultimo of the member
// file (ultimo below 1: to its end), each with its balance from `contas`, in
// a store with room made for the rows of `registos` records. A damaged record
// (FichasSocios::FichaDanificada) is left out, its number put in `danificadas`.
PackedRows linhasDeSocios(qint64 primeiro, qint64 ultimo, qint64 registos, const Saldos& contas,
                          QList<qint64>& danificadas)
{
    // Few balances are distinct (a quota or two owed): each is written once.
    QHash<qint64, QByteArray> saldos;
    const auto saldoTexto = [&](qint64 centimos) {
        auto it = saldos.constFind(centimos);
        if (it == saldos.constEnd())
            it = saldos.insert(centimos, CentimosMostrados(centimos, u"#####0.00").toUtf8());
        return QByteArrayView(*it);
    };
    // The texts go from the stored bytes straight into the rows as UTF-8,
    // written where they stay: no string per member or cell.
    const FieldBytes codInt(&FichaSocio::CodInt), estado(&FichaSocio::Estado);
    const FieldBytes textos[] = {FieldBytes(&FichaSocio::NumSocio), FieldBytes(&FichaSocio::Nome),
                                 FieldBytes(&FichaSocio::Morada), FieldBytes(&FichaSocio::Localidade)};
    qsizetype largura = 0;
    for (const FieldBytes& t : textos)
        largura += t.place().width;
    const qsizetype maiorLinha = 3 * largura + 64;  // three bytes of UTF-8 at most per stored byte
    QByteArray codigoOutro;                         // a code that is no whole number
    QByteArrayView saldoAnterior;
    std::optional<qint64> saldoAnteriorValor;
    const QByteArray danificado = ValorDanificado.toUtf8();
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    registos = std::clamp<qint64>(registos, 0, 1 << 24);
    PackedRows linhas;
    linhas.setCols(ColunasLista);
    linhas.reserve(int(registos), registos * 128);  // a usual row takes about 100 bytes
    PackedRows::RowWriter linha = linhas.appendRowsInPlace();
    socios.scanRange(primeiro, ultimo, [&](qint64 n, QByteArrayView bytes) {
        const double cod = codInt.f64(bytes);
        if (!(cod > 0) || estado.i16(bytes) != FichaSocio::EstadoActivo)
            return true;
        if (FichasSocios::FichaDanificada(bytes)) {
            danificadas << n;
            return true;
        }
        linha.nextRow(maiorLinha);
        for (const FieldBytes& t : textos) {  // trailing blanks are left behind
            char* const d = linha.room(3 * qsizetype(t.place().width));
            linha.done(t.utf8Text(bytes, d));
        }
        // The balance of the member's own code; none when it cannot be known.
        const std::optional<qint64> saldo = contas.de(cod).centimos();
        // The row before's balance, when it is the same, is its text too.
        if (saldoAnterior.isNull() || saldo != saldoAnteriorValor) {
            saldoAnterior = saldo ? saldoTexto(*saldo) : QByteArrayView(danificado);
            saldoAnteriorValor = saldo;
        }
        linha.cell(saldoAnterior);
        // A whole code (nearly always) is written as its digits; any other
        // the way setNum(cod, 'f', 0) writes it.
        if (cod == std::floor(cod) && cod < 9007199254740992.0) {
            constexpr int Digitos = 24;
            char* const d = linha.room(Digitos);
            linha.done(std::to_chars(d, d + Digitos, qint64(cod)).ptr);
        } else {
            codigoOutro = QString::number(cod, 'f', 0).toUtf8();
            linha.cell(codigoOutro);
        }
        return true;
    });
    linha.finish();
    return linhas;
}

}  // namespace

PackedRows ListaSocios(QString* aviso)
{
    // The balances of the account totals first, in one pass: a positioned
    // read per member would cost a system call each.
    const Saldos contas = Saldos::DasContas();
    // A long member file is read in two halves at once, the second on a
    // thread of its own: each half's reads and rows take about as long as
    // the other's. The first half's store is made with room for every row,
    // so the second half's rows are added to it without it moving.
    constexpr qint64 MinimoEmDuasMetades = 20000;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    QList<qint64> danificadas, danificadasDaSegunda;
    const auto avisar = [&](PackedRows linhas) {
        if (aviso)
            *aviso = FichasSocios::AvisoRegistosDanificados(socios, danificadas + danificadasDaSegunda,
                                                            QStringLiteral("da lista de sócios"));
        return linhas;
    };
    if (total >= MinimoEmDuasMetades && QThread::idealThreadCount() >= 2) {
        const qint64 meio = total / 2;
        std::future<PackedRows> segunda;
        try {
            segunda = std::async(std::launch::async, [&] {
                return linhasDeSocios(meio + 1, 0, total - meio, contas, danificadasDaSegunda);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the calling thread reads it all.
        }
        if (segunda.valid()) {
            PackedRows linhas = linhasDeSocios(1, meio, total, contas, danificadas);
            linhas.appendRows(segunda.get());
            return avisar(std::move(linhas));
        }
    }
    return avisar(linhasDeSocios(1, 0, total, contas, danificadas));
}

bool CodigoCartao(const QString& texto)
{
    if (texto.size() != 8)
        return false;
    int soma = 0;
    for (int i = 0; i < 8; ++i) {
        const QChar c = texto.at(i);
        if (c < u'0' || c > u'9')
            return false;
        if (i < 7)
            soma += (c.unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    }
    return (10 - soma % 10) % 10 == texto.at(7).unicode() - u'0';
}

QStringList NumerosAProcurar(const QString& texto)
{
    QStringList numeros{texto};
    if (CodigoCartao(texto)) {
        const QString membro = QString::number(texto.left(7).toLongLong());
        if (membro != texto)
            numeros << membro;
    }
    return numeros;
}

std::optional<QString> PassoNumero(const QString& texto, int passo)
{
    const std::optional<double> v = Regional::parseNumber(texto.trimmed());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    if (passo < 0 ? !(*v > 0) : !(*v >= 0))
        return std::nullopt;
    const double seguinte = *v + passo;
    if (seguinte == std::trunc(seguinte) && std::abs(seguinte) < 1e15)
        return QString::number(qint64(seguinte));
    return QString::number(seguinte, 'g', 15).replace(u'.', Regional::decimalSeparator());
}

namespace {

template <QString FichaSocio::*Campo> std::optional<QString> primeiroComCampo(const QString& texto)
{
    std::optional<QString> numero;
    RecordFile(FichaSocio::fileName, FichaSocio::length)
        .scanFields<Campo, &FichaSocio::NumSocio>([&](qint64, const FichaSocio& s) {
            if ((s.*Campo).trimmed() != texto)
                return true;
            numero = s.NumSocio.trimmed();
            return false;
        });
    return numero;
}

}  // namespace

std::optional<QString> ProcurarPorCampo(CampoProcura campo, const QString& texto)
{
    switch (campo) {
    case CampoProcura::Telefone: return primeiroComCampo<&FichaSocio::Telefone>(texto);
    case CampoProcura::TelefoneTrabalho: return primeiroComCampo<&FichaSocio::TelefoneTrabalho>(texto);
    case CampoProcura::Telemovel: return primeiroComCampo<&FichaSocio::Telemovel>(texto);
    case CampoProcura::NumBI: return primeiroComCampo<&FichaSocio::NumBI>(texto);
    case CampoProcura::NIF: return primeiroComCampo<&FichaSocio::NIF>(texto);
    }
    return std::nullopt;
}

std::optional<QString> ProcurarCampoExtra(int campo, const QString& texto)
{
    if (campo < 0 || campo >= SubFichaSocio::Campos)
        return std::nullopt;
    // Upper-cased character by character, so a text never changes length.
    const auto maiusculas = [](QString t) {
        for (QChar& c : t)
            c = c.toUpper();
        return t;
    };
    const QString procurado = maiusculas(texto);
    // Only the field searched is decoded.
    const auto valor = Projection<SubFichaSocio>::of({fieldPlaces<SubFichaSocio>()[size_t(campo) + 1]});
    qint64 encontrado = 0;
    RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).scanFields(valor, [&](qint64 n, const SubFichaSocio& s) {
        const QString v = semBrancosFinais(s.Campo[size_t(campo)]);
        if (v.isEmpty() || !maiusculas(v).startsWith(procurado))
            return true;
        encontrado = n;
        return false;
    });
    if (encontrado == 0)
        return std::nullopt;
    return RecordFile(FichaSocio::fileName, FichaSocio::length)
        .readFields<&FichaSocio::NumSocio>(encontrado)
        .NumSocio.trimmed();
}

}  // namespace VisualizarFicha
