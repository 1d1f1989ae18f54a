# Shared build helpers.

add_library(kestrune_warnings INTERFACE)
target_compile_options(kestrune_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Werror>)
if(KESTRUNE_SANITIZE)
  # The sanitizers' instrumentation sets off g++ 12's flow warnings on code that
  # the normal build proves clean; they stay warnings there.
  target_compile_options(kestrune_warnings INTERFACE -Wno-error=maybe-uninitialized -Wno-error=uninitialized
    -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=array-bounds -Wno-error=restrict
    -Wno-error=null-dereference -Wno-error=free-nonheap-object -Wno-error=use-after-free)
endif()

# Unity builds: the files of a target are compiled a batch at a time, so that the
# headers every file includes (Qt, QCoro, JSON) are read and their templates
# instantiated and optimised once per batch instead of once per file. Names at file
# scope (anonymous namespaces, static functions) must therefore be unique within a
# target. A clean Release build on two cores takes a third of the time it takes
# without (bench/README.md); -DKESTRUNE_UNITY=OFF builds one object a source,
# which an edit of one file recompiles alone.
option(KESTRUNE_UNITY "Unity builds" ON)
set(KESTRUNE_UNITY_BATCH 8 CACHE STRING "Files per unity batch")
if(KESTRUNE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KESTRUNE_UNITY_BATCH})
  # g++ takes the files of a batch for headers and then warns of every type in an
  # anonymous namespace that a coroutine frame or a class of the file holds.
  # The flag is g++'s own: clang refuses it under -Werror.
  target_compile_options(kestrune_warnings INTERFACE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)

# One precompiled header per kind of code, built once and reused by every target:
# a header of its own per target cost a fifth of a clean build. Libraries (-fPIC) and
# tests (-fPIE, -O0) need one each. KESTRUNE_PCH=OFF builds
# without, so that ccache can share objects between checkouts (a PCH is not
# reproducible, and every object compiled with one misses the cache elsewhere).
option(KESTRUNE_PCH "Precompiled headers" ON)
if(KESTRUNE_PCH)
  set(_kestrune_pch_headers
    <string> <vector> <map> <memory> <functional> <optional>
    <QObject> <QString> <QByteArray> <QTimer>
    <nlohmann/json.hpp>)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/pch_anchor.cpp
    CONTENT "// The translation unit that builds a shared precompiled header.\n")
  foreach(kind IN ITEMS library test)
    add_library(kestrune_pch_${kind} OBJECT ${CMAKE_BINARY_DIR}/generated/pch_anchor.cpp)
    target_link_libraries(kestrune_pch_${kind} PRIVATE kestrune_warnings Qt6::Core nlohmann_json::nlohmann_json)
    target_precompile_headers(kestrune_pch_${kind} PRIVATE ${_kestrune_pch_headers})
  endforeach()
  set_target_properties(kestrune_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(kestrune_pch_test PRIVATE -fPIE -O0)
endif()

function(kestrune_pch target kind)
  if(KESTRUNE_PCH)
    target_precompile_headers(${target} REUSE_FROM kestrune_pch_${kind})
  endif()
endfunction()

# Our own library: warnings as errors, PCH, the source root on the include path.
function(kestrune_library target kind)
  add_library(${target} ${kind} ${ARGN})
  target_link_libraries(${target} PRIVATE kestrune_warnings)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  kestrune_pch(${target} library)
endfunction()

# Parts of the App shared library: each app folder makes a static library and
# registers it; kestrune_assemble_app() links all of them into KestruneApp.
function(kestrune_app_part target)
  kestrune_library(${target} STATIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_APP_PARTS ${target})
endfunction()

function(kestrune_assemble_app)
  get_property(parts GLOBAL PROPERTY KESTRUNE_APP_PARTS)
  if(NOT parts)
    return()
  endif()
  add_library(KestruneApp SHARED ${CMAKE_SOURCE_DIR}/cmake/app_library.cpp)
  # Every part whole, so that nothing a host or QML reaches only at run time is dropped.
  set(whole "")
  foreach(p IN LISTS parts)
    list(APPEND whole "$<TARGET_FILE:${p}>")
  endforeach()
  target_link_libraries(KestruneApp PRIVATE kestrune_warnings
    "-Wl,--whole-archive" ${whole} "-Wl,--no-whole-archive" ${parts})
  add_dependencies(KestruneApp ${parts})
  # Its 37,000 relative relocations packed (DT_RELR): 0.9 MB of relocation table
  # less to read and keep resident in every process that loads it. The lld of
  # this toolchain writes the table without the C library's version tag for it,
  # so this one library is linked by the GNU linker.
  target_link_options(KestruneApp PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
endfunction()

# A test binary: one CTest test per binary, the shared test main, one label per area.
#   kestrune_test(NAME test_x LABEL base SOURCES a.cpp LIBS lib1 lib2 [TIMEOUT s] [ENV "A=b"])
function(kestrune_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(KESTRUNE_SANITIZE)
    # Instrumented code runs some three times slower; the limits guard against hangs.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE kestrune_warnings kestrune_test_main ${T_LIBS})
  # A test's own code is compiled for build speed; what it drives is the optimised libraries.
  target_compile_options(${T_NAME} PRIVATE -O0)
  kestrune_pch(${T_NAME} test)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTRUNE_SOURCE_DIR=${CMAKE_SOURCE_DIR};KESTRUNE_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
endfunction()

function(kestrune_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kestrune_warnings benchmark::benchmark)
endfunction()

# Build-time settings: a module declares them in its own CMakeLists.txt with
#   kestrune_setting(API_ROOM_ID "dev-room" "The room identifier sent as X-Room-Id")
# They are cache variables (override with -D) compiled into one generated header,
# <kestrune/settings.h>, as `inline constexpr const char* kApiRoomId`-style constants
# in namespace settings (NAME in UPPER_SNAKE becomes kUpperCamel). Integers: kestrune_setting_int.
# A setting may be declared by several modules (the backend and App must agree); the first declaration wins.
function(kestrune_setting name value doc)
  set(${name} "${value}" CACHE STRING "${doc}")
  get_property(known GLOBAL PROPERTY KESTRUNE_SETTINGS)
  if(NOT "${name}|STR" IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_SETTINGS "${name}|STR")
  endif()
endfunction()
function(kestrune_setting_int name value doc)
  set(${name} "${value}" CACHE STRING "${doc}")
  get_property(known GLOBAL PROPERTY KESTRUNE_SETTINGS)
  if(NOT "${name}|INT" IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_SETTINGS "${name}|INT")
  endif()
endfunction()

function(kestrune_write_settings)
  get_property(entries GLOBAL PROPERTY KESTRUNE_SETTINGS)
  set(body "#pragma once\n// Generated from the build's settings (cmake -D...). Do not edit.\n#include <cstdint>\n\nnamespace settings {\n")
  foreach(e IN LISTS entries)
    string(REPLACE "|" ";" parts "${e}")
    list(GET parts 0 name)
    list(GET parts 1 kind)
    string(TOLOWER "${name}" lower)
    string(REPLACE "_" ";" words "${lower}")
    set(camel "k")
    foreach(w IN LISTS words)
      string(SUBSTRING "${w}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${w}" 1 -1 rest)
      string(APPEND camel "${first}${rest}")
    endforeach()
    set(v "${${name}}")
    if(kind STREQUAL "INT")
      string(APPEND body "inline constexpr std::int64_t ${camel} = ${v};\n")
    else()
      string(REPLACE "\\" "\\\\" v "${v}")
      string(REPLACE "\"" "\\\"" v "${v}")
      string(APPEND body "inline constexpr const char* ${camel} = \"${v}\";\n")
    endif()
  endforeach()
  string(APPEND body "}  // namespace settings\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/kestrune/settings.h CONTENT "${body}" @ONLY)
endfunction()

# moc for what needs it: a target whose own sources hold no class for moc gets no moc
# step, and one whose classes all live in .cpp files (included as "x.moc") compiles
# its then empty mocs_compilation.cpp without the precompiled header, whose loading
# alone cost an empty file some two seconds. QML modules and targets with generated
# sources keep moc as it is: their plugin and type registration need its output.
function(kestrune_trim_moc target)
  get_target_property(_automoc ${target} AUTOMOC)
  get_target_property(_uri ${target} QT_QML_MODULE_URI)
  get_target_property(_type ${target} TYPE)
  if(NOT _automoc OR _uri OR _type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_macros "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA")
  set(_in_header FALSE)
  set(_in_source FALSE)
  foreach(s IN LISTS _sources)
    if(s MATCHES "^\\$<")
      return()
    endif()
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${_dir} OUTPUT_VARIABLE _path)
    if(NOT EXISTS ${_path})
      return()
    endif()
    cmake_path(GET _path EXTENSION LAST_ONLY _ext)
    cmake_path(REMOVE_EXTENSION _path LAST_ONLY OUTPUT_VARIABLE _stem)
    if(_ext MATCHES "^\\.(h|hpp)$")
      set(_headers ${_path})
    else()
      set(_headers "")
      foreach(h IN ITEMS ${_stem}.h ${_stem}.hpp)
        if(EXISTS ${h})
          list(APPEND _headers ${h})
        endif()
      endforeach()
      file(STRINGS ${_path} _hits REGEX "${_macros}|#include \"[^\"]*\\.moc\"")
      if(_hits)
        set(_in_source TRUE)
      endif()
    endif()
    foreach(h IN LISTS _headers)
      file(STRINGS ${h} _hits REGEX "${_macros}")
      if(_hits)
        set(_in_header TRUE)
      endif()
    endforeach()
  endforeach()
  if(NOT _in_header AND NOT _in_source)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  elseif(NOT _in_header)
    get_target_property(_bin ${target} BINARY_DIR)
    set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
