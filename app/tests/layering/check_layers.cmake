# Fails when a file of the program includes a header of a layer it may not
# use. Run as: cmake -DAPP_DIR=<app folder> -P check_layers.cmake
#
# Layers, bottom up, with what each may include besides itself:
#   core      -
#   bindings  core
#   pipeline  core, bindings
#   ui        core, bindings, pipeline
#   cli       core, bindings, pipeline
# Headers outside these folders (Qt, the libraries' C headers, common/,
# Res/) are not layered and may be included anywhere.
cmake_policy(SET CMP0057 NEW)
if(NOT APP_DIR)
  message(FATAL_ERROR "APP_DIR is not set")
endif()

set(layers core bindings pipeline ui cli)
set(allowed_core core)
set(allowed_bindings core bindings)
set(allowed_pipeline core bindings pipeline)
set(allowed_ui core bindings pipeline ui)
set(allowed_cli core bindings pipeline cli)

# Which layer each header belongs to, by file name (the program includes
# its headers by name).
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE headers "${APP_DIR}/${layer}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    if(DEFINED layer_of_${name} AND NOT layer_of_${name} STREQUAL layer)
      message(SEND_ERROR "${name} is in two layers: ${layer_of_${name}} and ${layer}")
    endif()
    set(layer_of_${name} "${layer}")
  endforeach()
endforeach()

set(violations 0)
set(checked 0)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${APP_DIR}/${layer}/*.h" "${APP_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      if(NOT DEFINED layer_of_${name})
        continue()
      endif()
      set(target_layer "${layer_of_${name}}")
      if(NOT target_layer IN_LIST allowed_${layer})
        file(RELATIVE_PATH where "${APP_DIR}" "${source}")
        message(SEND_ERROR "${where} (${layer}) includes ${included} (${target_layer})")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files found under ${APP_DIR}")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) reach a layer above")
endif()
message(STATUS "${checked} files checked, every include stays in its layer or below")
