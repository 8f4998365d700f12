/*
 * Exports model classes when building the model library, imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(TW_MODEL_BUILD)
#define TW_MODEL_EXPORT Q_DECL_EXPORT
#else
#define TW_MODEL_EXPORT Q_DECL_IMPORT
#endif
