#include "communication/model/ImpressaoCircular.h"

#include "core/print/FicheiroImpresso.h"
#include "core/print/PrintHost.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/SociosTipos.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/rtf/Rtf.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <array>
#include <memory>
#include <optional>

namespace ImpressaoCircular {

namespace {

// The names of categories 1 to 30, read once for the run.
std::array<QString, 31> nomesCategorias()
{
    std::array<QString, 31> nomes;
    for (qint16 n = 1; n <= 30; ++n) {
        qint16 numero = n;
        nomes[size_t(n)] = SociosTipos::NomeCategoria(numero);
    }
    return nomes;
}

QString categoria(const std::array<QString, 31>& nomes, qint16 numero)
{
    return numero >= 1 && numero <= 30 ? nomes[size_t(numero)] : QString();
}

}  // namespace

Failure GravarCircular(const QTextDocument& carta) { return saveWholeFile(Circular, Rtf::write(carta)); }

Resultado Imprimir(const QTextDocument& carta, const QList<double>& codigos, const PaginasTexto::Margens& margens,
                   bool cabecalho, const Destino& destino, const QDate& hoje,
                   const std::function<bool(int, int)>& progresso, const std::function<void(const QString&)>& avisar)
{
    Resultado r;
    // The balances as of today, summed from the ledger, read before anything
    // is printed and only for a letter that states them; a letter that states
    // the balance goes to no member whose balance cannot be known.
    const bool dizSaldo = DizSaldo(carta);
    // The letterhead with its pictures is read before anything is printed too.
    const std::function<void(QPainter&)> sobrepor =
        cabecalho ? PaginasTexto::CabecalhoColectividade() : std::function<void(QPainter&)>();
    const Saldos saldos = dizSaldo ? Saldos::DoDiario(hoje, 0, codigos) : Saldos();
    r.avisoSemSocio = saldos.avisoDoDiario();
    if (avisar && !r.avisoSemSocio.isEmpty())
        avisar(r.avisoSemSocio);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const std::array<QString, 31> categorias = nomesCategorias();

    QPagedPaintDevice* documento = nullptr;  // the one job of a run to a file
    std::optional<FicheiroImpresso> ficheiro;  // its file, checked whole; it outlives the painter
    QPainter painter;
    bool primeira = true;
    // No printer to take a job: told once, through the print host, and the run ends.
    const auto semImpressora = [&r] {
        printHost().semImpressao(PaginasTexto::SemImpressora);
        r.falha.text = PaginasTexto::SemImpressora;
    };
    if (destino.umDocumento) {
        documento = destino.trabalho();
        if (documento)
            ficheiro.emplace(*documento);
        if (!documento || !printHost().impressoraDisponivel(*documento) || !painter.begin(documento)) {
            semImpressora();
            return r;
        }
    }
    const auto falhou = [&](const FichaSocio& s) { r.naoImpressas << s.NumSocio.trimmed(); };

    for (int i = 0; i < codigos.size(); ++i) {
        const double codigo = codigos[i];
        if (codigo > 0) {
            const FichaSocio s = socios.read<FichaSocio>(qint64(codigo));
            const Saldo saldo = saldos.de(codigo);
            if (dizSaldo && !saldo.conhecido()) {
                r.semSaldo << s.NumSocio.trimmed();
                if (progresso && !progresso(i + 1, int(codigos.size())))
                    break;
                continue;
            }
            std::unique_ptr<QTextDocument> copia(carta.clone());
            PalavrasChave::Juntar(*copia,
                                  PalavrasChave::ValoresSocio(s, saldo, categoria(categorias, s.Categoria), hoje));
            QPagedPaintDevice* dispositivo = documento ? documento : destino.trabalho();
            if (!dispositivo) {
                falhou(s);
            } else {
                const PaginasTexto::Paginacao paginas = PaginasTexto::Paginar(*copia, *dispositivo, margens);
                if (paginas.falha) {
                    r.falha = paginas.falha;  // the same margins for every letter
                    for (int j = i; j < codigos.size(); ++j)
                        if (codigos[j] > 0)
                            r.naoImpressas << socios.read<FichaSocio>(qint64(codigos[j])).NumSocio.trimmed();
                    break;
                }
                if (documento) {
                    PaginasTexto::Desenhar(painter, *documento, paginas, !primeira, sobrepor);
                    primeira = false;
                    ++r.cartas;
                } else if (!printHost().impressoraDisponivel(*dispositivo)) {
                    semImpressora();
                    break;
                } else {
                    FicheiroImpresso daCarta(*dispositivo);
                    if (!painter.begin(dispositivo)) {
                        falhou(s);
                    } else {
                        PaginasTexto::Desenhar(painter, *dispositivo, paginas, false, sobrepor);
                        if (painter.end() && !daCarta.concluir())
                            ++r.cartas;
                        else
                            falhou(s);
                    }
                }
            }
        }
        if (progresso && !progresso(i + 1, int(codigos.size())))
            break;
    }
    if (documento && !painter.end()) {
        r.falha.text = PaginasTexto::SemImpressora;
    } else if (documento) {
        // A file cut short holds no letter: none is counted.
        if (Failure f = ficheiro->concluir()) {
            r.falha = f;
            r.cartas = 0;
        }
    }
    return r;
}

PalavrasChave::Valores ValoresPrevisao(const QDate& hoje)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const FichaSocio s = socios.read<FichaSocio>(1);
    // His balance from his account totals; one that cannot be known reads
    // "danificado", never the totals a damaged movement stands behind. An
    // empty slot names no account: no balance, and nothing to read.
    const Saldo saldo = s.CodInt >= 1 ? Saldos::DasContas({s.CodInt}).de(s.CodInt) : Saldo::Sabido(0);
    qint16 numero = s.Categoria;
    return PalavrasChave::ValoresSocio(s, saldo, SociosTipos::NomeCategoria(numero), hoje);
}

bool DizSaldo(const QTextDocument& carta)
{
    return carta.toPlainText().contains(QStringLiteral("[Saldo]"), Qt::CaseInsensitive);
}

QString MensagemSemSaldo(const QStringList& numeros)
{
    return Saldos::MensagemLote(numeros, QStringLiteral("da impressão da circular, que indica o saldo,"));
}

QString MensagemNaoImpressas(const QStringList& numeros)
{
    return QStringLiteral("Não foi possível imprimir a circular dos sócios Nº ") + numeros.join(QStringLiteral(", ")) +
           u'.';
}

}  // namespace ImpressaoCircular
