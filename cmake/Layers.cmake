# The layers' include roots. Every header is included by its path from the
# source root ("plot/spectrum_reader.h"), but a target of a layer does not
# search the source root itself: it searches a root of its own in the build
# tree that holds only the folders its layer may include from (symbolic
# links to them), so that an include across the layers fails to compile.
# tests/architecture/check_layers.py states the same rule over the sources, with the finer
# rules the build cannot see (a window includes no other window).
#
# The folders that are layers of their own; a folder inside another
# (platform/widgets inside platform) is not seen through the outer one.
set(qkt_layer_folders platform platform/widgets plot windows app tools/render)

# What each layer may include from: itself and the layers below it.
set(qkt_layer_platform platform)
set(qkt_layer_plot platform plot)
set(qkt_layer_platform_widgets platform platform/widgets)
set(qkt_layer_windows platform platform/widgets plot windows)
set(qkt_layer_app platform platform/widgets plot windows app)
set(qkt_layer_render platform plot tools/render)

# Writes the include root of `layer` (one of the lists above) at configure
# time; the globs are checked again at build time, so that a file added to a
# folder gets its link.
function(qkt_write_include_root layer)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${layer})
  foreach(folder IN LISTS qkt_layer_${layer})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
         ${PROJECT_SOURCE_DIR}/${folder}/*)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(entry IN LISTS entries)
      if(NOT "${folder}/${entry}" IN_LIST qkt_layer_folders)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

foreach(layer platform plot platform_widgets windows app render)
  qkt_write_include_root(${layer})
endforeach()

# qkt_layer(target layer): `target` belongs to `layer` and searches its root.
# Its users get no include directories from it: each searches its own root.
function(qkt_layer target layer)
  if(NOT DEFINED qkt_layer_${layer})
    message(FATAL_ERROR "qkt_layer: no layer \"${layer}\"")
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include_roots/${layer})
endfunction()

# qkt_outside_layers(target): tests, benchmarks and fuzz targets, which
# reach into every layer and into their own support folders.
function(qkt_outside_layers target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
