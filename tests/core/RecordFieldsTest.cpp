// The projecting reads give, field for field, what the full decode gives, for
// every record type of the program, over a builder-made folder whose files
// also hold never-written (NUL) records, a short last record and Windows-1252
// texts.
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/print/CxTxt.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/CoresListagem.h"
#include "core/records/DadosColectividade.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/NotaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "core/server/BloqueioServidor.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/MapaLocalizacao.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Gives every field of a record a value of its own: numbers that differ from
// field to field and record to record, texts with leading blanks and
// characters of the whole code page, some as wide as the field.
class Filler {
public:
    explicit Filler(int seed) : m_k(seed * 131) {}
    void i16(qint16& v) { v = qint16(next() % 60000 - 30000); }
    void i32(qint32& v) { v = qint32(next() * 48271 - 1000000); }
    void u8(quint8& v) { v = quint8(next()); }
    void f32(float& v) { v = float(next()) / 8 - 100; }
    void f64(double& v) { v = double(next()) * 1.0625 - 5000; }
    void text(QString& v, int width)
    {
        static const QString samples[] = {QStringLiteral("José Conceição Ávila"), QStringLiteral("  7"),
                                          QStringLiteral("€ “Sócio” — œuvre ŠŽ ÿ"), QStringLiteral("Rua 1º de Maio, nº 3")};
        const int k = next();
        v = samples[k % 4].repeated(width / 8 + 1).left(k % 5 == 0 ? width : width / 2 + 1);
    }
    void bytes(QByteArray& v, int n) { v = QByteArray(n, char(next())); }
    void skip(int) {}

private:
    int next() { return m_k = (m_k * 7 + 13) % 65521; }
    int m_k;
};

template <class R> QString fileOf()
{
    if constexpr (std::is_same_v<R, ContadorRegistos>)
        return ContadorRegistos::ficheiroMovimentos;
    else if constexpr (requires { R::fileName; })
        return R::fileName;
    else
        return QStringLiteral("%1.db_").arg(QString::fromLatin1(typeid(R).name()).right(12));
}

// The same value in both records at this field's place.
template <class R> bool sameField(const R& a, const R& b, const FieldPlace& p)
{
    const char* x = reinterpret_cast<const char*>(&a) + p.member;
    const char* y = reinterpret_cast<const char*>(&b) + p.member;
    switch (p.kind) {
    case FieldPlace::Text: return *reinterpret_cast<const QString*>(x) == *reinterpret_cast<const QString*>(y);
    case FieldPlace::Bytes: return *reinterpret_cast<const QByteArray*>(x) == *reinterpret_cast<const QByteArray*>(y);
    case FieldPlace::I16: return std::memcmp(x, y, 2) == 0;
    case FieldPlace::U8: return std::memcmp(x, y, 1) == 0;
    case FieldPlace::I32:
    case FieldPlace::F32: return std::memcmp(x, y, 4) == 0;
    case FieldPlace::F64: return std::memcmp(x, y, 8) == 0;
    }
    return false;
}

template <class R> bool sameRecord(const R& a, const R& b)
{
    for (const FieldPlace& p : fieldPlaces<R>())
        if (!sameField(a, b, p))
            return false;
    return true;
}

// Adds to the type's file: three filled records, two never written, one more
// filled, and half a record at the end.
template <class R> void extend(const QString& file)
{
    RecordFile f(file, R::length);
    qint64 n = f.recordCount();
    for (int i = 0; i < 3; ++i) {
        R r;
        Filler fill{int(n) + i};
        r.fields(fill);
        ASSERT_TRUE(f.write(++n, r));
    }
    R last;
    Filler fill{int(n)};
    last.fields(fill);
    n += 3;
    ASSERT_TRUE(f.write(n, last));
    const QByteArray tail = recordBytes(last).left(R::length / 2 + 1);
    ASSERT_TRUE(f.writeBytes(n + 1, tail));
}

template <class R> void expectBothScansAgree()
{
    const QString file = fileOf<R>();
    extend<R>(file);
    SCOPED_TRACE(file.toStdString());
    const RecordFile f(file, R::length);
    std::vector<R> full, projected;
    ASSERT_TRUE(f.template scanRecords<R>([&](qint64, const R& r) { full.push_back(r); return true; }, 3 * R::length));
    ASSERT_TRUE(f.scanFields(Projection<R>::all(), [&](qint64, const R& r) { projected.push_back(r); return true; },
                             3 * R::length));
    ASSERT_EQ(projected.size(), full.size());
    ASSERT_GE(full.size(), 6u);  // the half record at the end is one only in a file of slots
    const std::vector<FieldPlace>& places = fieldPlaces<R>();
    for (size_t i = 0; i < full.size(); ++i) {
        const qint64 n = qint64(i) + 1;
        EXPECT_TRUE(sameRecord(projected[i], full[i])) << "record " << n << " by scan";
        EXPECT_TRUE(sameRecord(f.readFields(n, Projection<R>::all()), full[i])) << "record " << n << " read alone";
        for (const FieldPlace& p : places) {
            const auto one = Projection<R>::of({p});
            EXPECT_TRUE(sameField(f.readFields(n, one), full[i], p)) << "record " << n << ", field at " << p.offset;
        }
    }
    // Past the end, as a never-written record: every field empty or 0.
    const R zeros = recordFromBytes<R>(QByteArray(R::length, '\0'));
    EXPECT_TRUE(sameRecord(f.readFields(qint64(full.size()) + 5, Projection<R>::all()), zeros));
    EXPECT_EQ(f.error(), 0);
}

// The fields named in the code read what the full decode reads.
template <auto... Members> void expectNamedFieldsAgree()
{
    using R = typename Fields<Members...>::Record;
    const RecordFile f(fileOf<R>(), R::length);
    SCOPED_TRACE(f.path().toStdString());
    std::vector<R> full;
    f.template scanRecords<R>([&](qint64, const R& r) { full.push_back(r); return true; });
    size_t seen = 0;
    const auto agrees = [&](const R& r, size_t i) {
        for (const FieldPlace& p : Fields<Members...>::places())
            EXPECT_TRUE(sameField(r, full[i], p)) << "record " << i + 1 << ", field at " << p.offset;
    };
    ASSERT_TRUE(f.template scanFields<Members...>([&](qint64 n, const R& r) { agrees(r, size_t(n) - 1); ++seen; return true; },
                                                 2 * R::length));
    EXPECT_EQ(seen, full.size());
    for (size_t i = 0; i < full.size(); ++i)
        agrees(f.template readFields<Members...>(qint64(i) + 1), i);
}

template <class... R> void expectForEveryType()
{
    (expectBothScansAgree<R>(), ...);
}

}  // namespace

TEST(RecordFields, BothScansGiveTheSameValuesForEveryFieldOfEveryRecordType)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Sénior"), 60).category(3, QStringLiteral("Juvenil"), 24);
    b.collector(2, QStringLiteral("Zé Cobrança"));
    b.extraField(1, QStringLiteral("Clube de Coração"));
    const int ana = b.member(QStringLiteral("Ana Conceição"));
    const int rui = b.member(QStringLiteral("Rui Gonçalves"), QStringLiteral("  12"));
    b.ficha(ana).DataNascimento = QStringLiteral("29-02-1980");
    b.ficha(rui).Morada = QStringLiteral("Praça do Município, 1º Esq.");
    b.cancel(rui).assignCollector(ana, 2).email(ana, QStringLiteral("ana@exemplo.pt"));
    b.note(ana, QStringLiteral("14-12-2026"));
    const int quota = b.debit(ana, QStringLiteral("01-12-2026"), 5.5);
    b.credit(rui, QStringLiteral("02-12-2026"), 1.25);
    b.payment(ana, QStringLiteral("10-12-2026"), {quota});
    b.write();

    expectForEveryType<FichaSocio, FichaSocio2, SubFichaSocio, FotoSocio, CampoSubFicha, CobradorSocio, NotaSocio,
                       ObservacoesSocio, AgregadoFamiliar, AgregadoFamiliarAntigo, MapaLocalizacao,
                       DescricaoMovimento, MovimentoConta, ContaCorrente, ContadorRegistos, LinhaLiquidacao,
                       NumeracaoRecibos, CabecalhoRecibo, DocPagamentoRecibo, LinhaRecibo, DadosColectividade,
                       Cobrador, BloqueioServidor, CategoriaSocio, FichaOperador, CoresListagem, CxTxt>();
    // Every kind of field, named in the code.
    expectNamedFieldsAgree<&FichaSocio::Estado, &FichaSocio::CodInt, &FichaSocio::Nome, &FichaSocio::Categoria>();
    expectNamedFieldsAgree<&MovimentoConta::CodDescricao, &MovimentoConta::HoraOp, &MovimentoConta::Credito>();
    expectNamedFieldsAgree<&AgregadoFamiliar::Reservado>();
}

namespace {
struct ComSalto {
    static constexpr int length = 12;
    double A = 0;
    qint16 Fora = 0;  // not stored
    qint16 B = 0;
    template <class IO> void fields(IO& io)
    {
        io.f64(A);
        io.skip(2);
        io.i16(B);
    }
};
}  // namespace

TEST(RecordFields, AProjectionNamesOnlyFieldsOfTheRecord)
{
    EXPECT_THROW(Projection<ComSalto>{&ComSalto::Fora}, std::logic_error);
    const Projection<ComSalto> b{&ComSalto::B};
    EXPECT_EQ(b.first(), 10);
    EXPECT_EQ(b.end(), 12);
}

// The padding after a text is dropped whole, however long, and only it:
// blanks and NULs mixed, after a last byte of text of any value (blanks
// inside the text stay), at every length of text in fields narrower and wider
// than the steps the trim takes.
TEST(RecordFields, OnlyThePaddingAfterATextIsDropped)
{
    for (const int largura : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 50, 100}) {
        for (int texto = 0; texto <= largura; ++texto) {
            for (int b = 1; b < 256; ++b) {
                if (b == ' ' || (texto == 0 && b > 1))
                    continue;
                QByteArray campo(largura, ' ');
                for (int k = texto; k < largura; ++k)
                    campo[k] = k % 3 ? ' ' : '\0';
                for (int k = 0; k < texto; ++k)
                    campo[k] = k % 2 ? ' ' : 'a';
                if (texto > 0)
                    campo[texto - 1] = char(b);
                ASSERT_EQ(RecordReader::unpadded(campo).size(), texto)
                    << "byte " << b << " ending " << texto << " of " << largura;
            }
        }
    }
}

// The decoding that every scan of a text field goes through, taken in wide
// steps: each byte, at every place of texts long and short (a step's start,
// middle and end, and the bytes after the last whole step), decodes as the
// code page gives it, with the padding after the text dropped.
TEST(RecordFields, ATextDecodesByteForByteAtEveryPlaceOfIt)
{
    QString into;  // reused, as a scan reuses it
    for (const int largura : {1, 7, 15, 16, 17, 31, 33, 50}) {
        for (int b = 1; b < 256; ++b) {
            if (b == ' ')
                continue;
            for (int em = 0; em < largura; ++em) {
                QByteArray campo(largura, 'a');
                campo[em] = char(b);
                campo.append("   ", 3);
                QString esperado;
                for (const char c : campo.first(largura))
                    esperado += Cp1252::decodeChar(static_cast<unsigned char>(c));
                RecordReader::decodeTextInto(into, campo);
                ASSERT_EQ(into, esperado) << "byte " << b << " at " << em << " of " << largura;
                EXPECT_EQ(RecordReader::decodeText(campo), esperado);
            }
        }
    }
}

// A text field written as UTF-8 straight from a record's bytes: its decoding
// in UTF-8, for each byte at a step's start, middle and end, with padding
// (blanks, NULs, mixed) after the text, inside it, or making all of it; never
// written beyond the room of three bytes for each byte of the field.
TEST(RecordFields, ATextFieldAsUtf8IsItsDecodingInUtf8)
{
    for (const int largura : {1, 7, 8, 10, 15, 16, 17, 33, 100}) {
        std::vector<QByteArray> campos = {QByteArray(largura, ' '), QByteArray(largura, '\0'),
                                          QByteArray(largura, 'a')};
        for (int b = 1; b < 256; ++b) {
            for (const int em : {0, largura / 2, largura - 1}) {
                QByteArray campo(largura, 'a');
                campo[em] = char(b);
                for (int i = em + 1; i < largura; ++i)  // padding after it, a NUL now and then
                    campo[i] = i % 5 == 0 ? '\0' : ' ';
                campos.push_back(campo);
                if (em > 0)  // blanks before the byte stay
                    campos.push_back(campo.first(em).fill(' ') + campo.sliced(em));
            }
        }
        // Several such bytes, close together and far apart (a text goes on
        // after each), ending in text or in padding.
        const char altos[] = {'\xE9', '\x80', '\xFF', '\xC7', '\x9F'};
        for (const int passo : {1, 2, 5, 16, 17}) {
            QByteArray campo(largura, 'b');
            for (int i = 0; i < largura; i += passo)
                campo[i] = altos[(i / passo) % std::size(altos)];
            campos.push_back(campo);
            campos.push_back(campo.first(largura - largura / 3) + QByteArray(largura / 3, ' '));
        }
        const FieldBytes campo(FieldPlace{0, 3, largura, FieldPlace::Text});
        for (const QByteArray& c : campos) {
            const QByteArray registo = "\xC3\xA7\x80" + c + "\xE7\xE7\xE7";
            const QByteArray esperado = RecordReader::decodeText(c).toUtf8();
            QByteArray saida(3 * largura + 8, '#');
            const char* const fim = campo.utf8Text(registo, saida.data());
            ASSERT_EQ(QByteArrayView(saida.constData(), fim - saida.constData()), esperado)
                << c.toHex().constData() << " of " << largura;
            EXPECT_EQ(saida.sliced(3 * largura), QByteArray(8, '#'));
        }
    }
}
