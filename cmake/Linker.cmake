# The linker. Every test executable links the static layer libraries with
# their debug sections, so linking is a good part of a clean build; lld
# does it in about half the time of the default linker. Used where the
# compiler can reach it (Debian's lld package, which install-deps.sh
# installs); the default linker otherwise. TW_LINKER=default keeps it.
include(CheckLinkerFlag)
set(TW_LINKER "lld" CACHE STRING "Linker to use where the compiler can reach it (lld), or default")
if(TW_LINKER STREQUAL "lld")
  check_linker_flag(CXX -fuse-ld=lld TW_HAVE_LLD)
  if(TW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
