#pragma once
// Showing a help topic: the viewer Ajudar2 opens on the topic's file for the
// calling window, which stays disabled until the viewer closes. A missing
// topic installs the help from "ajuda.zip"; without the archive the user is
// told and offered its download from the publisher's site.
class QString;
class QWidget;

namespace Ajudas {

// `topico` is a path relative to the data folder, "ajuda\geral.rtf" (either
// separator). `chamador` may be null.
void MostrarAjuda(const QString& topico, QWidget* chamador);

}  // namespace Ajudas
