# Build helpers shared by the platform libraries, the game modules, content and tests.
#
# Every library is one folder: its .cpp files are its sources and the folder is its
# include root. A library declared with REFLECT runs the header tool over each of its
# headers; the tool writes Foo.generated.h and Foo.gen.cpp, the latter holding the
# registration derived from the UCLASS/USTRUCT/UENUM/UPROPERTY/UFUNCTION markers.
# Registration runs from static initialisers, so executables link reflected
# libraries whole (see tessarvane_link).

set_property(GLOBAL PROPERTY TESSARVANE_REFLECTED_LIBS "")

function(tessarvane_library NAME)
  cmake_parse_arguments(ARG "REFLECT" "DIR;PACKAGE" "DEPS;EXTRA_INCLUDES;SYSTEM_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  add_library(${NAME} STATIC ${_srcs} ${_hdrs})
  target_include_directories(${NAME} PUBLIC ${ARG_DIR} ${ARG_EXTRA_INCLUDES})
  foreach(_dep ${ARG_DEPS})
    target_link_libraries(${NAME} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_dep}>")
  endforeach()
  target_link_libraries(${NAME} PUBLIC ${ARG_SYSTEM_DEPS})
  if(ARG_REFLECT)
    set(_gen ${CMAKE_BINARY_DIR}/Generated/${NAME})
    file(MAKE_DIRECTORY ${_gen})
    set(_genfiles "")
    foreach(_h ${_hdrs})
      get_filename_component(_base ${_h} NAME_WE)
      add_custom_command(
        OUTPUT ${_gen}/${_base}.generated.h ${_gen}/${_base}.gen.cpp
        COMMAND TvHeaderTool --package ${ARG_PACKAGE} --input ${_h}
                --header ${_gen}/${_base}.generated.h --source ${_gen}/${_base}.gen.cpp
        DEPENDS ${_h} TvHeaderTool
        COMMENT "Reflecting ${_base}.h"
        VERBATIM)
      list(APPEND _genfiles ${_gen}/${_base}.gen.cpp)
    endforeach()
    target_sources(${NAME} PRIVATE ${_genfiles})
    target_include_directories(${NAME} PUBLIC ${_gen})
    set_property(GLOBAL APPEND PROPERTY TESSARVANE_REFLECTED_LIBS ${NAME})
  endif()
endfunction()

# Links an executable against our libraries. They go in whole (here and between each
# other, which the linker needs to be consistent) so that registration units are kept.
function(tessarvane_link TARGET)
  foreach(_lib ${ARGN})
    target_link_libraries(${TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_lib}>")
  endforeach()
endfunction()

# One GoogleTest executable per test folder. LABELS go on its tests. The ThreadSanitizer
# build (TESSARVANE_TSAN) makes only the render test binaries: those whose name ends in
# RenderTests or that carry the label "render"; the target TvThreadSanitizerTests builds them.
function(tessarvane_tests NAME)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS;EXCLUDE" ${ARGN})
  set(_labels ${ARG_LABELS})
  if(NAME MATCHES "RenderTests$" AND NOT "render" IN_LIST _labels)
    list(APPEND _labels render)
  endif()
  if(TESSARVANE_TSAN AND NOT "render" IN_LIST _labels)
    return()
  endif()
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  # Reflected test types live in Types/ folders, built as libraries of their own.
  list(FILTER _srcs EXCLUDE REGEX "/Types/")
  # Folders that another test binary builds.
  foreach(_ex ${ARG_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "${_ex}")
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  add_executable(${NAME} ${_srcs})
  target_link_libraries(${NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  tessarvane_link(${NAME} ${ARG_LIBS})
  target_compile_definitions(${NAME} PRIVATE TESSARVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(${NAME} PRIVATE -include ${CMAKE_SOURCE_DIR}/Tests/Support/TestPrinters.h)
  set(_props ENVIRONMENT "TESSARVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(_labels)
    list(JOIN _labels "\\;" _labels_arg)
    list(APPEND _props LABELS "${_labels_arg}")
  endif()
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ${_props})
  if(TESSARVANE_TSAN)
    if(NOT TARGET TvThreadSanitizerTests)
      add_custom_target(TvThreadSanitizerTests)
    endif()
    add_dependencies(TvThreadSanitizerTests ${NAME})
  endif()
endfunction()

# The shipping build reads no shader source from disk: the engine maps no source directory
# there and uses the cooked shader library. Ours is the module's shader folder compiled into
# the module, each file registered under its virtual path ("/TessarvaneShaders/Private/X.usf")
# at static initialisation; the device compiles them on first use as in development.
function(tessarvane_cooked_shaders TARGET)
  cmake_parse_arguments(ARG "" "VIRTUAL;DIR" "" ${ARGN})
  if(NOT TESSARVANE_SHIPPING)
    return()
  endif()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${ARG_DIR} ${ARG_DIR}/*.usf ${ARG_DIR}/*.ush)
  list(SORT _files)
  set(_out ${CMAKE_BINARY_DIR}/Generated/${TARGET}/CookedShaders.cpp)
  set(_text "// Generated from ${ARG_DIR}; do not edit.\n#include \"ShaderCompiler.h\"\n\nnamespace\n{\nstruct FCookedShaders\n{\n\tFCookedShaders()\n\t{\n")
  foreach(_f IN LISTS _files)
    file(READ ${ARG_DIR}/${_f} _src)
    string(FIND "${_src}" ")tvcooked\"" _clash)
    if(NOT _clash EQUAL -1)
      message(FATAL_ERROR "${ARG_DIR}/${_f} contains the cooked-shader delimiter")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_DIR}/${_f})
    string(APPEND _text "\t\tTvShaderCompiler::AddVirtualShaderFile(TEXT(\"${ARG_VIRTUAL}/${_f}\"), TEXT(R\"tvcooked(${_src})tvcooked\"));\n")
  endforeach()
  string(APPEND _text "\t}\n} CookedShaders;\n}\n")
  file(CONFIGURE OUTPUT ${_out} CONTENT "${_text}" @ONLY)
  target_sources(${TARGET} PRIVATE ${_out})
endfunction()
