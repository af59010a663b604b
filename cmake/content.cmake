# Build-time content compilation with tolvane-content (tools/content). Each helper adds the commands that turn
# readable sources into the game's binary files and a target <name>, built by default, that depends on them.
# Relative SOURCE paths are taken from the calling folder's source tree, relative outputs from its build tree.
#
#   tolvane_compile_r2(<name> SOURCE <text> OUTPUT <file.r2> [CODEPAGE 1252|1251|raw])
#   tolvane_compile_strings(<name> SOURCE <text> OUTPUT <file.SIN> [CODEPAGE 1252|1251|raw])
#       writes <file.SIN> and <file.SOF>
#   tolvane_pack_archives(<name> OUTPUT_DIR <folder> WORLD <folder> [PLATFORM PC] [LOCALES <code> <folder> ...]
#                         [DEPENDS <files or targets> ...])
#       writes <PLATFORM>WOR.R2/.R2F and <PLATFORM><code>.R2/.R2F for each locale. Files already in the input
#       folders at configure time are tracked; pass generated inputs (or their targets) in DEPENDS.

function(_tolvane_content_paths source output source_var output_var)
  get_filename_component(abs_source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(abs_output "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(${source_var} "${abs_source}" PARENT_SCOPE)
  set(${output_var} "${abs_output}" PARENT_SCOPE)
endfunction()

function(_tolvane_compile_text kind name)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT;CODEPAGE" "" ${ARGN})
  if(NOT ARG_SOURCE OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "tolvane_compile_${kind}(${name}): SOURCE and OUTPUT are required")
  endif()
  if(NOT ARG_CODEPAGE)
    set(ARG_CODEPAGE 1252)
  endif()
  _tolvane_content_paths("${ARG_SOURCE}" "${ARG_OUTPUT}" source output)
  set(outputs "${output}")
  if(kind STREQUAL "strings")
    string(REGEX REPLACE "\\.[^./\\\\]*$" "" stem "${output}")
    list(APPEND outputs "${stem}.SOF")
  endif()
  get_filename_component(out_dir "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND tolvane-content ${kind} --codepage ${ARG_CODEPAGE} "${source}" "${output}"
    DEPENDS tolvane-content "${source}"
    COMMENT "Compiling ${kind} ${ARG_SOURCE}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

function(tolvane_compile_r2 name)
  _tolvane_compile_text(r2 ${name} ${ARGN})
endfunction()

function(tolvane_compile_strings name)
  _tolvane_compile_text(strings ${name} ${ARGN})
endfunction()

function(tolvane_pack_archives name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;WORLD;PLATFORM" "LOCALES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR OR NOT ARG_WORLD)
    message(FATAL_ERROR "tolvane_pack_archives(${name}): OUTPUT_DIR and WORLD are required")
  endif()
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM PC)
  endif()
  _tolvane_content_paths("${ARG_WORLD}" "${ARG_OUTPUT_DIR}" world out_dir)
  set(args pack --platform ${ARG_PLATFORM} --out "${out_dir}" --world "${world}")
  set(outputs "${out_dir}/${ARG_PLATFORM}WOR.R2" "${out_dir}/${ARG_PLATFORM}WOR.R2F")
  set(folders "${world}")
  list(LENGTH ARG_LOCALES count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "tolvane_pack_archives(${name}): LOCALES takes pairs of code and folder")
  endif()
  while(ARG_LOCALES)
    list(POP_FRONT ARG_LOCALES code folder)
    get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND args --locale "${code}=${folder}")
    list(APPEND outputs "${out_dir}/${ARG_PLATFORM}${code}.R2" "${out_dir}/${ARG_PLATFORM}${code}.R2F")
    list(APPEND folders "${folder}")
  endwhile()
  set(inputs)
  foreach(folder ${folders})
    if(IS_DIRECTORY "${folder}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*")
      list(APPEND inputs ${found})
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND tolvane-content ${args}
    DEPENDS tolvane-content ${inputs} ${ARG_DEPENDS}
    COMMENT "Packing archives into ${ARG_OUTPUT_DIR}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# tolvane_compile_char_skills(<name> SOURCE <text> OUTPUT_DIR <language folder> [CODEPAGE 1252|1251|raw]
#                             [TEXTS <language's names and descriptions>])
#     writes CHARACTER_SKILLS.BIN, CHARACTER_SKILLS.SIN and CHARACTER_SKILLS.SOF into the language folder
function(tolvane_compile_char_skills name)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT_DIR;CODEPAGE;TEXTS" "" ${ARGN})
  if(NOT ARG_SOURCE OR NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "tolvane_compile_char_skills(${name}): SOURCE and OUTPUT_DIR are required")
  endif()
  if(NOT ARG_CODEPAGE)
    set(ARG_CODEPAGE 1252)
  endif()
  _tolvane_content_paths("${ARG_SOURCE}" "${ARG_OUTPUT_DIR}" source out_dir)
  set(texts)
  set(texts_source)
  if(ARG_TEXTS)
    get_filename_component(texts_source "${ARG_TEXTS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(texts --texts "${texts_source}")
  endif()
  set(outputs "${out_dir}/CHARACTER_SKILLS.BIN" "${out_dir}/CHARACTER_SKILLS.SIN" "${out_dir}/CHARACTER_SKILLS.SOF")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND tolvane-content char-skills --codepage ${ARG_CODEPAGE} ${texts} "${source}" "${out_dir}"
    DEPENDS tolvane-content "${source}" ${texts_source}
    COMMENT "Compiling character skills ${ARG_SOURCE} ${ARG_TEXTS}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# tolvane_compile_characteristics(<name> SOURCE <text> ASSETS_DIR <folder> LANGUAGE_DIR <folder>)
#     writes CHAR_BLENDERS.BIN and CHARACTER_TYPES.BIN into ASSETS_DIR and CHARACTERISTICS.BIN into
#     LANGUAGE_DIR
function(tolvane_compile_characteristics name)
  cmake_parse_arguments(ARG "" "SOURCE;ASSETS_DIR;LANGUAGE_DIR" "" ${ARGN})
  if(NOT ARG_SOURCE OR NOT ARG_ASSETS_DIR OR NOT ARG_LANGUAGE_DIR)
    message(FATAL_ERROR "tolvane_compile_characteristics(${name}): SOURCE, ASSETS_DIR and LANGUAGE_DIR are required")
  endif()
  _tolvane_content_paths("${ARG_SOURCE}" "${ARG_ASSETS_DIR}" source assets)
  get_filename_component(language "${ARG_LANGUAGE_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(outputs "${assets}/CHAR_BLENDERS.BIN" "${assets}/CHARACTER_TYPES.BIN" "${language}/CHARACTERISTICS.BIN")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND tolvane-content characteristics "${source}" "${assets}" "${language}"
    DEPENDS tolvane-content "${source}"
    COMMENT "Compiling characteristics ${ARG_SOURCE}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()
