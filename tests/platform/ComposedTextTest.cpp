// One form for every text: composed where it enters, cut after composing, and
// composed in one place only.
#include "platform/text/ComposedText.h"
#include "platform/text/Cp1252.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QString comMarcas(const QString& texto) { return texto.normalized(QString::NormalizationForm_D); }
}  // namespace

TEST(ComposedText, CutToAWidthCountsLettersOnceComposed)
{
    const struct {
        QString texto;
        int largura;
        QString fica;
    } casos[] = {
        {comMarcas(QStringLiteral("Conceição")), 9, QStringLiteral("Conceição")},
        {comMarcas(QStringLiteral("Conceição")), 7, QStringLiteral("Conceiç")},
        {comMarcas(QString(100, u'é')), 100, QString(100, u'é')},
        {QStringLiteral("ab😀cd"), 3, QStringLiteral("ab😀")},  // a character beyond the plane is one
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComposedText::cut(c.texto, c.largura), c.fica) << c.texto.toStdString() << " " << c.largura;
    // The cursor stays at its letter: after "Conce" and before "ção" with its marks apart.
    EXPECT_EQ(ComposedText::positionInComposed(comMarcas(QStringLiteral("São João")), 5), 4);
}

// Every text the code page reads back is composed already, letter by letter
// and next to any other: a reader of the data folder's files needs nothing more.
TEST(ComposedText, TheCodePageGivesComposedTextOnly)
{
    QString todos;
    for (int b = 0; b < 256; ++b)
        todos += Cp1252::decodeChar(static_cast<unsigned char>(b));
    for (const QChar antes : todos) {
        QString pares;
        for (const QChar depois : todos)
            pares += QString(antes) + depois;
        ASSERT_TRUE(ComposedText::isComposed(pares)) << int(antes.unicode());
    }
}

// Composing happens in ComposedText and nowhere else, so that every text box,
// reader and writer composes alike.
TEST(ComposedText, ComposingHappensInOnePlace)
{
    QStringList fora;
    for (QDirIterator it(QStringLiteral(LEDORA_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(qsizetype(sizeof(LEDORA_SOURCE_DIR)));
        if (relativo.startsWith(u"tests/") || relativo.startsWith(u"build") ||
            relativo == u"platform/text/ComposedText.cpp")
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        if (f.readAll().contains("NormalizationForm_C"))
            fora << relativo;
    }
    EXPECT_TRUE(fora.isEmpty()) << fora.join(u' ').toStdString();
}
