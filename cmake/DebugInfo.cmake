# Debug information, kept small on disk. Every test executable links the
# static layer libraries with their debug sections, so a whole build tree
# was several gigabytes, enough to fill a small machine's disk. The sections
# are compressed (gdb, addr2line and the sanitizers' symbolizer read them as
# they are), and an instrumented build keeps line tables only: its reports
# need file and line, not variables.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_FLAGS -gz)
set(CMAKE_REQUIRED_LINK_OPTIONS -gz)
check_cxx_source_compiles("int main() { return 0; }" TW_HAVE_COMPRESSED_DEBUG)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(TW_HAVE_COMPRESSED_DEBUG)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
  add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
endif()

# TW_LINE_TABLES_ONLY gives any build line tables only: CI's builds, whose
# trees nobody steps through, compile and link markedly faster so, and a
# failure's backtrace still names file and line.
option(TW_LINE_TABLES_ONLY "Debug information as line tables only (-g1)" OFF)
if(TW_SANITIZE OR TW_BUILD_FUZZ OR TW_LINE_TABLES_ONLY)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()
