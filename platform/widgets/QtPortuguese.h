#pragma once
// Qt's own texts in European Portuguese: the standard buttons of message boxes
// and dialogs, the context menus of text boxes and the common dialogs. Qt's
// catalogue for the language is old and partial (it has no standard buttons at
// all), so our own texts come first and that catalogue fills in the rest.
namespace QtPortuguese {

// Installs the texts into the running application; a second call does nothing.
void install();

}  // namespace QtPortuguese
