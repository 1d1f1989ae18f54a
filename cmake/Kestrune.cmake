# Shared build helpers.

add_library(kestrune_warnings INTERFACE)
target_compile_options(kestrune_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Werror>)

# Precompiled headers for the heavy, stable headers.
function(kestrune_pch target)
  target_precompile_headers(${target} PRIVATE
    <string> <vector> <map> <memory> <functional> <optional>
    <QObject> <QString> <QByteArray> <QTimer>
    <nlohmann/json.hpp>)
endfunction()

# Our own library: warnings as errors, PCH, the source root on the include path.
function(kestrune_library target kind)
  add_library(${target} ${kind} ${ARGN})
  target_link_libraries(${target} PRIVATE kestrune_warnings)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  kestrune_pch(${target})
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
  target_link_libraries(KestruneApp PRIVATE kestrune_warnings "$<LINK_LIBRARY:WHOLE_ARCHIVE,${parts}>")
endfunction()

# A test binary: one CTest test per binary, the shared test main, one label per area.
#   kestrune_test(NAME test_x LABEL base SOURCES a.cpp LIBS lib1 lib2 [TIMEOUT s] [ENV "A=b"])
function(kestrune_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE kestrune_warnings kestrune_test_main ${T_LIBS})
  kestrune_pch(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTRUNE_SOURCE_DIR=${CMAKE_SOURCE_DIR};KESTRUNE_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
endfunction()

function(kestrune_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kestrune_warnings benchmark::benchmark)
endfunction()
