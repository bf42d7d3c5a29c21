#include "members/model/FotografiaSocio.h"

#include "core/files/RecordFile.h"
#include "core/records/Contadores.h"
#include "members/model/FichaSocio.h"
#include "platform/fs/Paths.h"

#include <QFileInfo>
#include <QImageReader>

namespace FotografiaSocio {

namespace {

constexpr qint64 PixeisMaximos = 40'000'000;

#ifndef Q_OS_WIN
bool letraDeUnidade(const QString& caminho)
{
    return caminho.size() >= 2 && caminho.at(1) == u':' && caminho.at(0).isLetter();
}
#endif

}  // namespace

QString Caminho(double codInt)
{
    // A code handed over from a grid may come from a damaged record: only a whole
    // record number is read (NaN, 1e300, negatives and fractions name no member).
    const std::optional<qint32> registo = Contadores::ValorValido(codInt);
    if (!registo || *registo < 1)
        return {};
    const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    QString caminho = fotos.readFields<&FotoSocio::CaminhoFoto>(*registo).CaminhoFoto;
    while (caminho.endsWith(u' '))
        caminho.chop(1);
    return caminho;
}

QImage Carregar(const QString& caminho)
{
    const QString limpo = caminho.trimmed();
    if (limpo.isEmpty())
        return {};
#ifndef Q_OS_WIN
    // "D:\Fotos\x.jpg" names another machine's drive: no such file here.
    if (letraDeUnidade(limpo))
        return {};
#endif
    const QString sufixo = QFileInfo(Paths::normalized(limpo)).suffix().toLower();
    if (sufixo == u"wmf" || sufixo == u"emf")
        return {};
    bool existe = false;
    const QString ficheiro = Paths::resolve(limpo, &existe);
    if (!existe || !QFileInfo(ficheiro).isFile())
        return {};
    QImageReader leitor(ficheiro);
    const QSize tamanho = leitor.size();
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > PixeisMaximos)
        leitor.setScaledSize(tamanho.scaled(4000, 4000, Qt::KeepAspectRatio));
    return leitor.read();
}

}  // namespace FotografiaSocio
