# The layers' link lines, held by the build as scripts/check-layers holds their includes
# (docs/architecture.md, "Layers"). ml_layer(FOLDER MAY_LINK FOLDERS...) does two things for the
# targets declared in FOLDER and below:
# - the configure step fails when one of them links a library of ours declared outside FOLDERS
#   (packages, which CMake imports, are not checked);
# - each library gets a program, links_alone_<library>, that holds every one of its objects and
#   links only what the library links, so the build fails when a library's code calls compiled
#   code it does not link. That keeps, for example, services/ to the headers of game/ and shell/:
#   the puzzle library links the services to call their hook points, so the services must not need
#   the puzzle's compiled code in turn.
# Call it once every target is declared.

# ml_targets_in(DIR OUT): the targets declared in DIR and the folders it adds.
function(ml_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    ml_targets_in(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ml_layer folder)
  cmake_parse_arguments(L "" "" "MAY_LINK" ${ARGN})
  list(JOIN L_MAY_LINK "/, " folders)
  set(allowed)
  foreach(other IN LISTS L_MAY_LINK)
    ml_targets_in(${CMAKE_SOURCE_DIR}/${other} targets)
    list(APPEND allowed ${targets})
  endforeach()

  ml_targets_in(${CMAKE_SOURCE_DIR}/${folder} targets)
  foreach(target IN LISTS targets)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direct interface)
      if(NOT TARGET ${lib})
        continue()
      endif()
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported AND NOT lib IN_LIST allowed)
        message(FATAL_ERROR "${target} (${folder}/) links ${lib}, but ${folder}/ may link only "
          "the libraries of ${folders}/ (cmake/Layers.cmake)")
      endif()
    endforeach()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      add_executable(links_alone_${target} ${ML_LINKS_ALONE_MAIN})
      target_link_libraries(links_alone_${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
      set_target_properties(links_alone_${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/links-alone)
    endif()
  endforeach()
endfunction()

# The links-alone programs' one source: they are built, never run.
set(ML_LINKS_ALONE_MAIN ${CMAKE_BINARY_DIR}/links-alone/main.cpp)
file(CONFIGURE OUTPUT ${ML_LINKS_ALONE_MAIN} CONTENT "int main() { return 0; }\n")
