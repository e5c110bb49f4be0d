# Each target exports one include folder that shows its own sources' folder and nothing else,
# so that a target sees the headers of the targets it links and no others: "raster/raster.h"
# resolves for a target that links ovantra_raster and fails for one that does not. The layers
# sit side by side in the source tree, whose root would show them all, so the folder is made in
# the build tree and holds a link to the source folder.
function(ovantra_export_folder target folder)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  set(link "${root}/${folder}")
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "$<BUILD_INTERFACE:${root}>")
  else()
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
  endif()
endfunction()
