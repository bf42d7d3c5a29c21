// Fuzz target of the small settings files of the data folder, read from any
// bytes without a crash: the payment-request letter's 28 tagged slots, the
// PS2 bank and creditor settings, the listing colours, the effects switch and
// the SMS counters. What the letter's reader and the PS2 settings' reader give
// is what their writers write back and they read again.
#include "bank/model/DefinicoesPS2.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "communication/model/ContadoresSms.h"
#include "core/effects/OpcoesEfeitos.h"
#include "core/records/CoresListagem.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

void escrever(const QString& nome, const QByteArray& bytes) { PastaFuzz::Escrever(folder + u'/' + nome, bytes); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = PastaFuzz::Criar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const DefinicoesPedidoLiq carta = FicheiroPedidoLiq::Descodificar(bytes);
    const QByteArray gravada = FicheiroPedidoLiq::Codificar(carta, bytes);
    if (FicheiroPedidoLiq::Descodificar(gravada) != carta || FicheiroPedidoLiq::Codificar(carta, gravada) != gravada)
        __builtin_trap();
    escrever(DefinicoesPedidoLiq::fileName, bytes);
    if (const auto lida = FicheiroPedidoLiq::Ler(); lida && *lida != carta)
        __builtin_trap();

    escrever(DefinicoesPS2::fileName, bytes);
    // Saved, or left as it was by a save that failed (a full disk), the file reads the same.
    const DefinicoesPS2 ps2 = DefinicoesPS2::Ler();
    (void)ps2.Gravar();
    if (DefinicoesPS2::Ler() != ps2)
        __builtin_trap();

    escrever(CoresListagem::fileName, bytes);
    (void)CoresListagem::Ler();
    escrever(OpcoesEfeitos::Ficheiro, bytes);
    (void)OpcoesEfeitos::Ler().efeitosLigados();
    escrever(ContadorSms::fileName, bytes);
    (void)ContadoresSms::Ler().disponivel();
    return 0;
}
