#pragma once
// Symbol export of the control frame library (built as a shared library).
#include <QtGlobal>

#if defined(OCX_FRAME_BUILD)
#define OCX_FRAME_EXPORT Q_DECL_EXPORT
#else
#define OCX_FRAME_EXPORT Q_DECL_IMPORT
#endif
