/*
 * Marks the platform library's API as exported while building it, imported elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(TW_PLATFORM_BUILD)
#define TW_PLATFORM_EXPORT Q_DECL_EXPORT
#else
#define TW_PLATFORM_EXPORT Q_DECL_IMPORT
#endif
