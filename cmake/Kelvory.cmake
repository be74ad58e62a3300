# Shared build rules: warnings, sanitizers, and one library target per layer folder.

add_compile_options(-Wall -Wextra)
if(KELVORY_WERROR)
  add_compile_options(-Werror)
endif()

if(KELVORY_SANITIZE STREQUAL "fuzzer")
  # The libraries get coverage instrumentation; the fuzz programs add the libFuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(KELVORY_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(KELVORY_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KELVORY_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KELVORY_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()

# GCC's -fsanitize=undefined leaves out the check of float-to-integer conversions. The vector
# kernels and their scalar references take it on their own in the address-sanitizer build: a NaN
# or out-of-range value that a scalar step converts is undefined behaviour, where the vector
# conversions give 0x80000000.
set(KELVORY_CONVERSION_CHECK "")
if(KELVORY_SANITIZE STREQUAL "address")
  set(KELVORY_CONVERSION_CHECK -fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
endif()

# The sanitizer builds link large programs with full line tables: lld does it in a fraction of
# ld.bfd's time. The release build that ships keeps the system's linker.
if(NOT KELVORY_SANITIZE STREQUAL "")
  find_program(KELVORY_LLD ld.lld)
  if(KELVORY_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# A unity build compiles a batch of a target's sources as one file, so the headers they share are
# parsed, and the inline functions they use compiled, once for the batch (sixteen files a batch took
# a fifth less compiler time than eight; thirty-two take a seventh less than sixteen, at about 1.5 GB
# for the largest test batch). A batch that fails only because two of its files define one local
# name is split by the launcher (tools/unity_compile.py), so no source has to know about batches; a
# split costs the batch's failed compile, so the names the build's notes show are best made apart.
# A program linking a layer's library takes a whole batch where it needed one file of it: with a
# section per function it keeps only what it calls, and never the calls of a file it did not need
# into a layer it does not link (the plug-in's own CreatePluginInstance, for one). With lld, the
# fuzz build's coverage tables go with the functions they belong to.
if(KELVORY_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
  foreach(language C CXX)
    list(PREPEND CMAKE_${language}_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/unity_compile.py)
  endforeach()
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(LINKER:--gc-sections)
endif()

# The built-in style that tools/ draws and the plug-in embeds (made at build time).
set(KELVORY_BUILT_IN_STYLE ${PROJECT_BINARY_DIR}/tools/ystyle.ystyle)
# The font the built-in style's families resolve to (fonts-dejavu-core), embedded beside it as
# "font/DejaVuSans-Bold.ttf": the editor's text then opens no font file and scans no font folder
# for it. Its glyphs are those the system's copy of the same file gives.
set(KELVORY_BUILT_IN_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# The layers, lowest first, from the one list that the include check reads as well.
file(STRINGS ${PROJECT_SOURCE_DIR}/layers.txt KELVORY_LAYER_ORDER REGEX "^[^#!]")

# kelvory_layer(<name> [DEPS <targets>...] [EXCLUDE <regex>])
# Collects every source below the calling folder, which must be a layer of layers.txt, into one
# static library linked to the nearest lower layer (and so to all of them). DEPS adds outside
# libraries. Headers are included by their path from the repository root ("foundation/text/YString.h").
function(kelvory_layer name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(FIND KELVORY_LAYER_ORDER "${folder}" rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${folder} is not a layer of layers.txt")
  endif()
  get_property(lastRank GLOBAL PROPERTY KELVORY_LAST_LAYER_RANK)
  if(DEFINED lastRank AND NOT lastRank STREQUAL "" AND NOT rank GREATER lastRank)
    message(FATAL_ERROR "${folder} is added after a higher layer")
  endif()
  set_property(GLOBAL PROPERTY KELVORY_LAST_LAYER_RANK ${rank})
  get_property(lower GLOBAL PROPERTY KELVORY_LAYERS)
  list(POP_BACK lower below)
  list(PREPEND ARG_DEPS ${below})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT compiled)
    # A layer that has only headers so far.
    add_library(${name} INTERFACE ${sources})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kelvory_hidden_visibility(${name})
    kelvory_layer_precompiled_headers(${name})
  endif()
  kelvory_register_layer(${name})
endfunction()

# The standard headers that nearly every source of the layers reads, compiled once: they are most of
# the parsing of a source. The first layer makes the precompiled header and the others use it, as
# they are all compiled with the same options; a source with options of its own (an instruction-set
# build) parses its headers itself (kelvory_source_options).
set(KELVORY_LAYER_PRECOMPILED_HEADERS <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional>
  <limits> <memory> <mutex> <new> <optional> <string> <type_traits> <utility> <vector>)
function(kelvory_layer_precompiled_headers target)
  get_property(owner GLOBAL PROPERTY KELVORY_LAYER_PRECOMPILED_HEADER_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  foreach(header ${KELVORY_LAYER_PRECOMPILED_HEADERS})
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set_property(GLOBAL PROPERTY KELVORY_LAYER_PRECOMPILED_HEADER_OWNER ${target})
endfunction()

# Every layer ends up inside a plug-in library, which may share a host process with another plug-in
# built on another version of this framework: nothing but the entry points may be visible to it.
function(kelvory_hidden_visibility target)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kelvory_source_options(<folder> <options>...): extra compile options for every source below
# <folder> of the calling directory, for code that must be built differently from its layer
# (one instruction-set build of the vector kernels, arithmetic that must not be contracted).
function(kelvory_source_options folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  set_property(SOURCE ${sources} APPEND PROPERTY COMPILE_OPTIONS ${ARGN})
  set_property(SOURCE ${sources} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Every layer registers itself, so benchmarks and fuzz targets can link the whole framework.
function(kelvory_register_layer name)
  set_property(GLOBAL APPEND PROPERTY KELVORY_LAYERS ${name})
endfunction()

# kelvory_plugin_library(<name> SOURCES <files>... ENTRY_POINTS <symbols>... [OUTPUT_NAME <file name>])
# A shared library for a host to load, linked with every layer, that exports exactly the entry
# points (declared with KELVORY_ENTRY_POINT from platform/PluginEntryPoint.h) and keeps every other
# symbol local. With the tests built, the test <name>Exports lists its dynamic symbols and fails
# when they are not exactly the entry points.
function(kelvory_plugin_library name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;ENTRY_POINTS" ${ARGN})
  if(NOT ARG_ENTRY_POINTS)
    message(FATAL_ERROR "kelvory_plugin_library(${name}) names no entry points")
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  kelvory_hidden_visibility(${name})
  get_property(layers GLOBAL PROPERTY KELVORY_LAYERS)
  target_link_libraries(${name} PRIVATE ${layers})
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  set(symbols "")
  foreach(symbol ${ARG_ENTRY_POINTS})
    string(APPEND symbols "    ${symbol};\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.symbols)
  file(GENERATE OUTPUT ${script} CONTENT "{\n  global:\n${symbols}  local:\n    *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  # A plug-in with an unresolved symbol would fail only when a host loads it; the sanitizer
  # runtimes, though, are resolved from the loading program.
  if(KELVORY_SANITIZE STREQUAL "")
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  if(KELVORY_TESTS)
    add_test(NAME ${name}Exports
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${name}> "-DEXPECTED=${ARG_ENTRY_POINTS}"
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  endif()
endfunction()

# kelvory_embedded_library(<target> <id> <file> [<id> <file>]...): compiles the files into the
# target as its embedded resource library (one resource per id), which the framework state loads
# when the first module starts. The source is generated at build time by kelvory_embed (tools/).
function(kelvory_embedded_library target)
  set(arguments "")
  set(files "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs id file)
    list(APPEND arguments "${id}=${file}")
    list(APPEND files ${file})
  endwhile()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_library.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND kelvory_embed library ${output} ${arguments}
    DEPENDS kelvory_embed ${files}
    COMMENT "Embedding the resource library of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # The generated file includes the framework's headers by their path from the repository root.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# kelvory_embedded_tree(<target> <symbol> <file.xml>): compiles the XML document into the target
# as zlib YBX bytes, defined as <symbol> and <symbol>Size. The source is generated at build time by
# kelvory_embed (tools/) and made again when the document changes.
function(kelvory_embedded_tree target symbol file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND kelvory_embed tree ${output} ${symbol} ${file}
    DEPENDS kelvory_embed ${file}
    COMMENT "Embedding the tree ${symbol} of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
