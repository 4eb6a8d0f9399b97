# The hardening Debian gives its programs: position-independent executables, full RELRO, a stack
# protector and fortified libc calls. It applies to everything built here, so the libraries the
# programs are made of are hardened with them.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
# Relocations made read-only, and every symbol bound at start so that none stays writable.
add_link_options(LINKER:-z,relro LINKER:-z,now)
# _FORTIFY_SOURCE works only with optimisation. A level the caller's flags already choose (as
# dpkg-buildflags does for ./build.sh deb) is kept; the -U avoids a redefinition where the
# compiler predefines one.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()
