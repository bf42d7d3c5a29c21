// Fuzz target of the readers of the bank's PS2 return file and of the payroll
// file: any bytes read without a crash, and a file that is not refused gives
// only sound rows.
#include "bank/model/FicheiroRetorno.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const FicheiroRetorno::LeituraPS2 ps2 = FicheiroRetorno::LerPS2(bytes, QStringLiteral("012345"));
    if (ps2.invalidas.empty())
        for (const FicheiroRetorno::DetalheRetorno& d : ps2.detalhes)
            if (!(d.CodInt > 0) || d.Valor < 0 || d.Codigo < 0 || d.Codigo > 99 || d.Referencia.size() != 14)
                __builtin_trap();
    (void)FicheiroRetorno::MensagemInvalidas(ps2.invalidas);
    const FicheiroRetorno::LeituraFolha folha = FicheiroRetorno::LerFolha(bytes);
    for (const FicheiroRetorno::LinhaFolha& l : folha.linhas)
        if (l.Valor < 0 || l.Funcionario.isEmpty())
            __builtin_trap();
    (void)FicheiroRetorno::MensagemInvalidas(folha.invalidas);
    return 0;
}
