#pragma once
// The listing colours and the fixed-text background picture, record 1 of
// "SocCoresLst.db_". Colours are Windows colour numbers (red in the lowest
// byte) stored as 64-bit floats.
#include <QString>

struct CoresListagem {
    static constexpr int length = 356;
    static inline const QString fileName = QStringLiteral("soccoreslst.db_");

    double CorTextoFixo = 0;
    double CorFundoFixo = 0;
    double CorTextoDados = 0;
    double CorFundoDados = 0;
    double CorRebordoDados = 0;
    double CorRebordoFixo = 0;
    double CorTitulo = 0;
    QString ImagemFundoFixo;  // a path, the bare name "BarrasLst.jpg", or blank

    template <class IO> void fields(IO& io)
    {
        io.f64(CorTextoFixo);
        io.f64(CorFundoFixo);
        io.f64(CorTextoDados);
        io.f64(CorFundoDados);
        io.f64(CorRebordoDados);
        io.f64(CorRebordoFixo);
        io.f64(CorTitulo);
        io.text(ImagemFundoFixo, 300);
    }
    bool operator==(const CoresListagem&) const = default;

    // The colours shown and printed while the association has saved none.
    static CoresListagem Padrao();
    // Record 1 with the picture path trimmed; the built-in colours when the
    // file does not exist or its record was never written (all zeros, which
    // would print every listing black on black). Reading never creates the file.
    static CoresListagem Ler();
};
