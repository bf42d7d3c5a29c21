/*
 * Exports marked symbols while Quilla is built, imports them otherwise.
 */
#pragma once
#include <QtGlobal>

#if defined(QUILLA_BUILD)
#define QUILLA_EXPORT Q_DECL_EXPORT
#else
#define QUILLA_EXPORT Q_DECL_IMPORT
#endif
