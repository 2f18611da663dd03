# Strict warnings for the project's own targets; kept PRIVATE so users of a
# library are not forced into them. The compiler is asked by generator
# expressions, so that a tool chain with another front end gets its own set.
function(qkt_set_warnings target)
  target_compile_options(${target} PRIVATE
    "$<$<CXX_COMPILER_ID:GNU,Clang>:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wconversion;-Wsign-conversion;-Wnon-virtual-dtor;-Wold-style-cast;-Woverloaded-virtual;-Wnull-dereference;-Wdouble-promotion;-Wformat=2;-Wimplicit-fallthrough>"
    "$<$<CXX_COMPILER_ID:MSVC>:/W4;/permissive->")
endfunction()
