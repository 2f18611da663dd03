# The layers. Every header is included by its path from the source root
# ("plot/io/spectrum_reader.h"), the one include root of every target. The
# layer graph is the libraries' target_link_libraries: a library may include
# from itself and from what it links. tests/architecture/check_layers.py holds
# every include of the layered folders to that graph, which it reads from the
# file written here, and adds the rules the graph cannot state.
include_directories(${PROJECT_SOURCE_DIR})

# qkt_layer(target): `target` is a library or program of a layered folder
# (platform, plot, windows, app, tools), whose includes the layer check holds
# to its links.
function(qkt_layer target)
  set_property(GLOBAL APPEND PROPERTY QKT_LAYER_TARGETS ${target})
endfunction()

# Writes build/<preset>/layers.json: for each layered target, its folder
# (relative to the source root), its sources and the targets it links. Called
# once every target is defined.
function(qkt_write_layer_graph)
  get_property(targets GLOBAL PROPERTY QKT_LAYER_TARGETS)
  set(entries "")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources "")
    endif()
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${target} ${property})
      if(linked)
        list(APPEND links ${linked})
      endif()
    endforeach()
    set(names "")
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        if(link MATCHES "^qkt")
          list(APPEND names "\"${link}\"")
        endif()
      endif()
    endforeach()
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|h)$")
        list(APPEND files "\"${source}\"")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(JOIN names ", " names)
    list(JOIN files ", " files)
    list(APPEND entries "  \"${target}\": {\"folder\": \"${folder}\", \"sources\": [${files}], \"links\": [${names}]}")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${PROJECT_BINARY_DIR}/layers.json "{\n${entries}\n}\n")
endfunction()
