#pragma once
// Open files the program always has. A page can make the web engine take
// every descriptor the process may hold (a handle per request in flight, for
// thousands of pictures at once); the user's saves must not fail for it.
// So at start the soft open-file limit is raised to the hard one, as
// browsers do, and a few descriptors are held in reserve: a save lets them
// go just before it opens its files and takes them again after.
#include "platform/Export.h"

#include <functional>

namespace tw {

// Raises the limit and takes the reserve; once, first thing.
TW_PLATFORM_EXPORT void prepareOpenFiles();

// Gives the calling process back the open-file limits prepareOpenFiles
// found; nothing before it ran. For a child between fork and exec
// (StartProgram.h): system calls only.
TW_PLATFORM_EXPORT void restoreOpenFileLimitsOfStart();

// Runs the work with the reserve let go (nested calls run as they are).
TW_PLATFORM_EXPORT void withReservedDescriptors(const std::function<void()>& work);

// True when less than a quarter of the descriptors the process may hold is
// free. Work that can fail or wait, such as a page's request, then takes no
// more: a page asking for thousands of files at once leaves the engine
// holding most of the table, and stuck there, unless some requests fail.
TW_PLATFORM_EXPORT bool descriptorsRunLow();

} // namespace tw
