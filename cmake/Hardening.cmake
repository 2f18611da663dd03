# Debian's hardening for Release builds (as dpkg-buildflags gives it with
# hardening=+all): fortified libc calls, the stack protector, programs built
# position-independent so that they load at a random address, and a
# relocation table that is read-only once the program has started.
#
# Only Release builds get the compiler and linker flags: _FORTIFY_SOURCE needs
# optimisation, and beside the sanitizers (the debug preset, a Debug build;
# the fuzz preset, RelWithDebInfo) it would hide the very overflows they look
# for behind its own checks. Each flag is used where the tool chain takes it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Position-independent executables, where the tool chain can link them; the
# libraries are then built position-independent too.
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE qkt_pie_message LANGUAGES C CXX)
if(CMAKE_C_LINK_PIE_SUPPORTED AND CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(WARNING "The programs are not built position-independent: ${qkt_pie_message}")
endif()

check_cxx_compiler_flag(-fstack-protector-strong QKT_HAS_STACK_PROTECTOR)
check_linker_flag(CXX "LINKER:-z,relro,-z,now" QKT_HAS_RELRO_NOW)
# -U first: a tool chain that defines another level by itself would
# otherwise warn of the redefinition.
add_compile_options("$<$<AND:$<CONFIG:Release>,$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
                    "$<$<AND:$<CONFIG:Release>,$<COMPILE_LANG_AND_ID:C,GNU,Clang>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
if(QKT_HAS_STACK_PROTECTOR)
  add_compile_options("$<$<CONFIG:Release>:-fstack-protector-strong>")
endif()
if(QKT_HAS_RELRO_NOW)
  add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro,-z,now>")
endif()
