#pragma once
// The two icons of a debit row: accepted (a green tick) and refused (a red
// cross). The PS2 window shows them in its list, and the printed debit list
// draws them from the pictures "pic_OK.bmp" and "pic_No.bmp" of the data
// folder, which are written from the same icons when missing.
#include "platform/Failure.h"

#include <QImage>
#include <QString>

namespace IconesDebito {

inline const QString FicheiroAceite = QStringLiteral("pic_OK.bmp");
inline const QString FicheiroRecusado = QStringLiteral("pic_No.bmp");

// Square icons of `lado` pixels.
QImage Aceite(int lado = 16);
QImage Recusado(int lado = 16);

// Writes each picture the data folder lacks (names compare in any letter case),
// each as a whole file. The first failure, when one is met.
Failure GravarEmFalta();

}  // namespace IconesDebito
