# Each target exports one include folder that shows its own sources' folder and nothing else,
# so that a target sees the headers of the targets it links and no others: "raster/raster.h"
# resolves for a target that links ovantra_raster and fails for one that does not. The folders
# sit side by side in the source tree, whose root would show them all, so the folder is made in
# the build tree and holds a link to the source folder, named as the includes name it.
#
#   ovantra_export_folder(<target> <name>)   exports CMAKE_CURRENT_SOURCE_DIR as "<name>/"
function(ovantra_export_folder target name)
  set(root "${PROJECT_BINARY_DIR}/include-roots/${target}")
  set(link "${root}/${name}")
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "$<BUILD_INTERFACE:${root}>")
  else()
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
  endif()
endfunction()

# The exactness flags of code whose results are defined bit for bit: no contraction into fused
# multiply-adds, no value-changing optimisations, the rounding mode honoured, and sqrt without
# errno so that it inlines. Set on the targets that compute, so they travel with the code.
function(ovantra_exact_math target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE
      -ffp-contract=off -fno-fast-math -frounding-math -fno-math-errno)
  endif()
endfunction()
