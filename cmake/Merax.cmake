# Precompiled headers: the Qt and standard headers most sources include, parsed once rather
# than once per file. Two groups, each made by its first library and reused by the others
# (REUSE_FROM), as their flags match: the libraries that link Qt Core (and Gui) only take the
# Core headers (they do not read QT_GUI_LIB), cutting those files' compile by about a sixth;
# the screen libraries take those and the Qt Widgets headers they include most, which cut
# their files' compiler time by more than half (a screen source read some 170,000 lines of
# headers). The test programs share one of their own (merax_test_code below). Only Qt and
# standard headers: no library sees through it what its include path keeps from it. GCC's and
# clang's; with ccache, scripts/env sets what it needs to hit them.
option(MERAX_PCH "Precompiled headers (GCC and clang)" ON)
set(MERAX_PCH_ATIVO OFF)
if(MERAX_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(MERAX_PCH_ATIVO ON)
endif()

# Qt Test puts the folders of each target that links it into its compile definitions
# (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR): absolute paths of this checkout, so the
# compiler cache would miss every test object in a clone in another folder. Only QTEST_MAIN
# and QFINDTESTDATA read them, and the tests use neither (GoogleTest's main; the folders come
# from tests/support/AmbienteTeste.h).
if(TARGET Qt6::Test)
  get_target_property(_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER _defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_defs}")
  unset(_defs)
endif()
# ccache hits a file compiled with a precompiled header only when it sees the header's
# use in the preprocessed text (GCC: -fpch-preprocess) and the sloppiness scripts/env sets;
# clang's header must carry no time stamps (and takes the checksum scripts/compilador-cache
# writes beside it).
if(MERAX_PCH_ATIVO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fpch-preprocess)
elseif(MERAX_PCH_ATIVO)
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
set(MERAX_PCH_STD <algorithm> <functional> <memory> <optional> <stdexcept> <utility> <vector>)
set(MERAX_PCH_CORE ${MERAX_PCH_STD}
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>)
# The screen libraries' group: the Core ones and the Qt Widgets headers their sources include
# most (no Print Support: not every screen library links it).
set(MERAX_PCH_WIDGETS ${MERAX_PCH_CORE}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGroupBox> <QHBoxLayout> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QPlainTextEdit> <QPushButton>
    <QTabWidget> <QTableView> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)

# merax_pch(target core|widgets)
function(merax_pch target group)
  if(NOT MERAX_PCH_ATIVO)
    return()
  endif()
  string(TOUPPER "${group}" _g)
  get_property(_produtor GLOBAL PROPERTY MERAX_PCH_PRODUTOR_${_g})
  if(_produtor)
    target_precompile_headers(${target} REUSE_FROM ${_produtor})
  else()
    target_precompile_headers(${target} PRIVATE ${MERAX_PCH_${_g}})
    set_property(GLOBAL PROPERTY MERAX_PCH_PRODUTOR_${_g} ${target})
  endif()
  set_target_properties(${target} PROPERTIES MERAX_PCH_GRUPO ${group})
endfunction()

# A library's group: widgets when it or a library below it links Qt Widgets, core otherwise.
function(merax_library_pch target)
  set(_grupo core)
  foreach(_dep ${ARGN})
    if(_dep STREQUAL "Qt6::Widgets" OR _dep STREQUAL "Qt6::PrintSupport")
      set(_grupo widgets)
    elseif(TARGET ${_dep} AND _dep MATCHES "^merax_")
      get_target_property(_g ${_dep} MERAX_PCH_GRUPO)
      if(_g STREQUAL "widgets")
        set(_grupo widgets)
      endif()
    endif()
  endforeach()
  merax_pch(${target} ${_grupo})
endfunction()

# One library per source folder: every .cpp/.h below it belongs to the target,
# so adding a file never means editing a shared list.
#
# The dependency direction is enforced by the include path: each library gets its own
# folder build/include/merax_<name>/ holding symlinks only to its source folder and to
# those of the merax libraries it depends on (transitively), never the whole src/. An
# include of a library above (one not in DEPS) then fails to compile with "No such file
# or directory". A target that links the library sees the same folders (PUBLIC), so a
# test folder sees exactly the libraries its test target links.
#
# UNITY_ALONE names the sources a unity build (CMAKE_UNITY_BUILD, as scripts/demo builds, or
# MERAX_UNITY_LIBRARIES) compiles on their own: their file-local helpers or constants share a
# name with those of another file of the library. The rest of the library compiles as one unit
# without a clash.
# MERAX_UNITY_LIBRARIES (on by default) makes these libraries unity builds in every build folder
# (the tests', the sanitizer, ThreadSanitizer and fuzz builds'; the test programs have units of
# their own, merax_test_unity below): a library's headers, the templates its sources instantiate
# alike and the precompiled header are then read, made and loaded once per unit of up to
# MERAX_UNITY_LIBRARIES_TAMANHO sources instead of once per source. The warning gate holds the
# same (-Wconversion on the whole unit, merax_conversion_warnings below). OFF compiles them file
# by file.
option(MERAX_UNITY_LIBRARIES "The libraries of src/ as unity builds" ON)
set(MERAX_UNITY_LIBRARIES_TAMANHO 16 CACHE STRING "Sources of a library in one unity unit at most")
function(merax_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UNITY_ALONE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(merax_${name} STATIC ${_src})
  # The demo's build (CMAKE_UNITY_BUILD) keeps its own size.
  if(MERAX_UNITY_LIBRARIES AND NOT CMAKE_UNITY_BUILD)
    set_target_properties(merax_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MERAX_UNITY_LIBRARIES_TAMANHO})
  endif()
  # In a unity build moc runs on each header of its own (a custom command that needs only the
  # header), not as the target's automatic step: that step waits for every library below to be
  # built, which would compile the libraries one after the other.
  if(CMAKE_UNITY_BUILD OR MERAX_UNITY_LIBRARIES)
    set(_moc_hdr)
    foreach(_h ${_src})
      if(_h MATCHES "\\.h$")
        file(STRINGS "${_h}" _qobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(_qobject)
          list(APPEND _moc_hdr "${_h}")
        endif()
      endif()
    endforeach()
    set_target_properties(merax_${name} PROPERTIES AUTOMOC OFF)
    if(_moc_hdr)
      qt_wrap_cpp(_mocs ${_moc_hdr} TARGET merax_${name})
      target_sources(merax_${name} PRIVATE ${_mocs})
    endif()
  endif()
  foreach(_s ${ARG_UNITY_ALONE})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_s}")
      message(FATAL_ERROR "merax_library(${name}): UNITY_ALONE names ${_s}, which is not there")
    endif()
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${_s}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_link_libraries(merax_${name} PUBLIC ${ARG_DEPS})
  merax_strict(merax_${name})
  get_filename_component(_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  merax_layer_includes(merax_${name} "${_folder}" ${ARG_DEPS})
  merax_library_pch(merax_${name} ${ARG_DEPS})
endfunction()

# The stricter checks of the module's own code: -Wshadow, and Qt's strict strings (bytes and
# text never convert silently, every literal says its encoding; + between strings builds the
# result in one allocation). PRIVATE: the targets that include the headers decide for themselves.
function(merax_strict target)
  target_compile_options(${target} PRIVATE -Wshadow)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
                                               QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# The same checks on every program and library a folder of tests, tools or benches defines
# (and its subfolders). The layering probes (OBJECT libraries) keep exactly their library's flags.
function(merax_strict_folder dir)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      merax_strict(${_t})
    endif()
  endforeach()
  get_property(_subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    merax_strict_folder("${_s}")
  endforeach()
endfunction()

# The programs and libraries a folder of tests, tools or benches defines (and its subfolders)
# compile no more than they need: moc's automatic step only where a source of theirs holds
# Q_OBJECT, Q_GADGET or Q_NAMESPACE (else it waits for every library below and compiles an
# empty file with the precompiled header), and the libraries' precompiled header (core, or
# widgets for what links a screen library) where they have none of their own (the tests' own code
# has the tests' one: merax_test_code).
function(merax_quick_folder dir)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR _t MATCHES "^sonda_camada_")
      continue()
    endif()
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      get_target_property(_src ${_t} SOURCES)
      get_target_property(_srcdir ${_t} SOURCE_DIR)
      set(_moc OFF)
      foreach(_f ${_src})
        if(NOT IS_ABSOLUTE "${_f}")
          set(_f "${_srcdir}/${_f}")
        endif()
        if(EXISTS "${_f}" AND _f MATCHES "\\.(h|cpp)$")
          file(STRINGS "${_f}" _q REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
          if(_q)
            set(_moc ON)
            break()
          endif()
        endif()
      endforeach()
      if(NOT _moc)
        set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
      endif()
    endif()
    get_target_property(_pch ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuso ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    # The group of the merax libraries it links (the widgets one only through a screen library:
    # taking it for Qt Widgets alone would make it wait for the first screen library, which the
    # sanitizer and ThreadSanitizer builds otherwise never compile); none when it links none.
    if(NOT _pch AND NOT _reuso)
      get_target_property(_libs ${_t} LINK_LIBRARIES)
      list(FILTER _libs INCLUDE REGEX "^merax_")
      if(_libs)
        merax_library_pch(${_t} ${_libs})
      endif()
    endif()
  endforeach()
  get_property(_subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    merax_quick_folder("${_s}")
  endforeach()
endfunction()

# -Wconversion and -Wsign-conversion on a library's own sources (src/), not on what the build
# generates from them (the tables made from data files).
# In a unity build of the libraries they go on the whole target (a source with options of its
# own would compile alone) and the generated sources compile alone without them. The demo's
# build (CMAKE_UNITY_BUILD), GCC's warning gate in CI on the program users run, leaves them out
# (clang's gate, the normal build, has them).
function(merax_conversion_warnings target)
  if(CMAKE_UNITY_BUILD OR MERAX_UNITY_LIBRARIES)
    # -Wsubobject-linkage is meant for headers, and in a unit every source but the first is one.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(CMAKE_UNITY_BUILD)
    return()
  endif()
  get_target_property(_src ${target} SOURCES)
  set(_proprios ${_src})
  list(FILTER _proprios INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/.*\\.cpp$")
  if(MERAX_UNITY_LIBRARIES)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
    set(_gerados ${_src})
    list(FILTER _gerados INCLUDE REGEX "^${PROJECT_BINARY_DIR}/.*\\.cpp$")
    list(FILTER _gerados EXCLUDE REGEX "/moc_[^/]*\\.cpp$")
    if(_gerados)
      set_property(SOURCE ${_gerados} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                   -Wno-conversion -Wno-sign-conversion)
    endif()
  else()
    set_property(SOURCE ${_proprios} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wconversion -Wsign-conversion)
  endif()
endfunction()

# Makes target's include folder: links to `folder` (under src/) and to the folders of the
# merax libraries among deps and below them. Every merax dependency must be defined
# before (src/CMakeLists.txt adds the folders bottom-up), else configuring stops.
function(merax_layer_includes target folder)
  set(_folders ${folder})
  foreach(_dep ${ARGN})
    if(_dep MATCHES "^merax_")
      if(NOT TARGET ${_dep})
        message(FATAL_ERROR "${target} depends on ${_dep}, which is not defined below it")
      endif()
      get_target_property(_below ${_dep} MERAX_LAYER_FOLDERS)
      if(_below)
        list(APPEND _folders ${_below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  set_target_properties(${target} PROPERTIES MERAX_LAYER_FOLDERS "${_folders}")
  set(_inc "${PROJECT_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${_inc}")
  file(MAKE_DIRECTORY "${_inc}")
  foreach(_f ${_folders})
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${_f}" "${_inc}/${_f}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${_inc}")
endfunction()

# The test programs' own sources (the *_test.cpp files, the test support, the scenario runner)
# compile at -Og (GCC; -O0 with clang, whose -Og is its -O1, more than twice as long and with
# no analysis its warnings need) with one precompiled header of the Qt, GoogleTest and standard headers they
# include most, made by the first of them (the test support) and reused by the others: most of
# a test file's compile is the optimiser's and the headers' work, and the tests' time goes to
# the module's code and the engine, not to their own. Measured on an idle core, a test file
# took a third of its time at -O2 with full debug information, and four of the largest took
# 29% less at -Og than at -O1 (each level with its own header: GCC takes a precompiled header
# only at the level it was made with). -Og still runs the optimiser's analyses the warnings
# need (-Wmaybe-uninitialized and the like). The libraries keep the build type's flags.
# MERAX_QUICK_TESTS=OFF compiles the tests with those too.
# Every test source sees tests/support/QtPrint.h (readable Qt values in failure messages):
# through that header, or included first where there is none. A source without it would
# instantiate gtest's printers of the same Qt types its own way, and a program would print
# whichever copy its linker kept.
option(MERAX_QUICK_TESTS "Test programs' own sources at -Og (clang: -O0) with a shared precompiled header" ON)
# Not the screen libraries' Qt Widgets headers: with them (a header a tenth larger) the test files
# compiled about 6% slower in all, the screen tests' files gaining no more than the others lost.
set(MERAX_PCH_TESTES ${MERAX_PCH_CORE} <QApplication> <QCoreApplication> <QTemporaryDir> <QTest> <QWidget>
    <gtest/gtest.h> <QtPrint.h>)

# merax_test_code(target)
function(merax_test_code target)
  # The sanitizer build leaves this target's code as the normal build compiles it (CMakeLists.txt).
  set_target_properties(${target} PROPERTIES MERAX_CODIGO_DE_TESTE ON)
  if(MERAX_QUICK_TESTS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:$<IF:$<CXX_COMPILER_ID:Clang>,-O0,-Og>>)
  endif()
  if(MERAX_QUICK_TESTS AND MERAX_PCH_ATIVO)
    get_property(_produtor GLOBAL PROPERTY MERAX_PCH_PRODUTOR_TESTES)
    if(_produtor)
      target_precompile_headers(${target} REUSE_FROM ${_produtor})
    else()
      target_precompile_headers(${target} PRIVATE ${MERAX_PCH_TESTES})
      set_property(GLOBAL PROPERTY MERAX_PCH_PRODUTOR_TESTES ${target})
    endif()
  else()
    # Found through the test support's include folder, as the precompiled header finds it.
    target_compile_options(${target} PRIVATE -include QtPrint.h)
  endif()
endfunction()

# The test programs compile as unity builds: up to eight test files a unit, so the headers the
# shared precompiled header leaves out, the templates the files instantiate alike (GoogleTest's
# assertions, Qt's containers and string builders) and the header itself are read, made and
# loaded once per unit instead of once per file; the test files took about a third of their
# compiler time. cmake/grupos-unity.py puts into one unit only files whose top-level names
# cannot meet (a file's helpers, fixtures and constants, in its anonymous namespace or its own);
# it runs again whenever a test file changes, so a new file or a new helper needs nothing of
# its own. Each test is still its own ctest entry and runs in its own process, as before.
# -Wsubobject-linkage is meant for headers, and in a unit every file but the first is one: a
# fixture in a file's anonymous namespace would trip it. MERAX_UNITY_TESTS=OFF compiles the
# test files one by one.
option(MERAX_UNITY_TESTS "Test programs as unity builds (up to eight test files a unit)" ON)
set(MERAX_UNITY_TESTS_TAMANHO 8 CACHE STRING "Test files in one unity unit at most")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# merax_test_unity(target source...): the target's .cpp files among the sources, compiled in such
# units (the test programs, the scenario runner).
function(merax_test_unity target)
  if(NOT MERAX_UNITY_TESTS OR CMAKE_UNITY_BUILD)
    return()
  endif()
  set(_fontes ${ARGN})
  list(FILTER _fontes INCLUDE REGEX "\\.cpp$")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/grupos-unity.py" ${MERAX_UNITY_TESTS_TAMANHO} ${_fontes}
    OUTPUT_VARIABLE _saida RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmake/grupos-unity.py failed for ${target}")
  endif()
  # The units are written here, not by CMake's UNITY_BUILD: its units include each file by its
  # absolute path, which GoogleTest's assertions keep (__FILE__), so the compiler cache would
  # miss every test object in a clone in another folder. These include the file by its name,
  # found through the folder given with -iquote, which ccache takes relative to the checkout.
  string(REPLACE "\n" ";" _linhas "${_saida}")
  set(_unidades)
  foreach(_l IN LISTS _linhas)
    if(_l MATCHES "^([0-9]+)\t(.+)$")
      file(RELATIVE_PATH _rel "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_MATCH_2}")
      list(APPEND _unidades ${CMAKE_MATCH_1})
      string(APPEND _unidade_${CMAKE_MATCH_1} "#include \"${_rel}\"\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _unidades)
  set(_gerados)
  foreach(_n IN LISTS _unidades)
    set(_arq "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${_n}.cpp")
    # Written only when it changes (file(CONFIGURE)), so a configure run compiles nothing again.
    file(CONFIGURE OUTPUT "${_arq}" CONTENT "// Generated by the build (cmake/Merax.cmake, merax_test_unity).\n${_unidade_${_n}}" @ONLY)
    list(APPEND _gerados "${_arq}")
  endforeach()
  set_source_files_properties(${_fontes} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_gerados})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage> "SHELL:-iquote ${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_fontes} "${PROJECT_SOURCE_DIR}/cmake/grupos-unity.py")
endfunction()

# One test executable per test folder, built from its *_test.cpp files and the
# shared test support (main with an offscreen QApplication, throw-away databases).
#   ASAN              its tests are labelled "asan" too: the sanitizer pass of .ci/run runs
#                     them (target merax_asan_tests builds the programs it needs)
#   NOT_UNDER_ASAN f  a gtest filter of its tests that stay out of that pass (with ASAN)
function(merax_tests name)
  cmake_parse_arguments(ARG "ASAN" "NOT_UNDER_ASAN" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(test_${name} ${_src} ${_hdr})
  merax_test_unity(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE merax_testsupport ${ARG_DEPS})
  merax_test_code(test_${name})
  add_dependencies(test_${name} merax_db_templates)
  # The test's folders come from the file beside the program, not from compile definitions
  # (tests/support/AmbienteTeste.h).
  merax_test_ambiente(test_${name}
    "dados=${CMAKE_CURRENT_SOURCE_DIR}"
    "capturas=${CMAKE_CURRENT_BINARY_DIR}")
  # Their environment (MERAX_TEST_ENV) is in that file too, set by the test's main: ctest's
  # ENVIRONMENT would pass only its first entry, as gtest_discover_tests splits the list.
  # Label "unit" on every test of the folder (the directory's label: one label per test
  # property is all gtest_discover_tests passes through), the unit and component tests
  # (target merax_unit_tests builds them all); "asan" on those the sanitizer pass of
  # .ci/run runs.
  set_property(DIRECTORY APPEND PROPERTY LABELS unit)
  if(ARG_ASAN AND TARGET merax_asan_tests)
    add_dependencies(merax_asan_tests test_${name})
  endif()
  if(ARG_ASAN AND ARG_NOT_UNDER_ASAN)
    gtest_discover_tests(test_${name}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "-${ARG_NOT_UNDER_ASAN}"
      PROPERTIES LABELS asan)
    gtest_discover_tests(test_${name}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${ARG_NOT_UNDER_ASAN}")
  elseif(ARG_ASAN)
    gtest_discover_tests(test_${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS asan)
  else()
    gtest_discover_tests(test_${name}
      DISCOVERY_TIMEOUT 60)
  endif()
  if(TARGET merax_unit_tests)
    add_dependencies(merax_unit_tests test_${name})
  endif()
endfunction()

# merax_test_ambiente(target [NAME=VALUE ...]): writes <program>.ambiente beside the program
# of target: the test environment (MERAX_TEST_ENV) and the folders and programs the program
# reads at run time (tests/support/AmbienteTeste.h), so no absolute path of this checkout is
# compiled into a test object and the compiler cache hits them in a clone in another folder.
# The values may hold generator expressions ($<TARGET_FILE:merax-teste>); more entries may be
# added later with merax_test_pastas.
function(merax_test_ambiente target)
  set_property(TARGET ${target} APPEND PROPERTY MERAX_TEST_PASTAS
    "db-fonte=${PROJECT_SOURCE_DIR}/db" "db-modelos=${PROJECT_BINARY_DIR}/db" ${ARGN})
  string(REPLACE ";" "\n" _env "${MERAX_TEST_ENV}")
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.ambiente" CONTENT
"# Generated by the build for ${target}; do not edit.
[ambiente]
$<TARGET_GENEX_EVAL:${target},$<JOIN:$<TARGET_PROPERTY:${target},MERAX_TEST_AMBIENTE>,\n>>
${_env}
[pastas]
$<TARGET_GENEX_EVAL:${target},$<JOIN:$<TARGET_PROPERTY:${target},MERAX_TEST_PASTAS>,\n>>
")
endfunction()

# merax_test_variaveis(target NAME=VALUE ...): [ambiente] entries of target's own, before
# (and so in place of) the common ones of the same name.
function(merax_test_variaveis target)
  set_property(TARGET ${target} APPEND PROPERTY MERAX_TEST_AMBIENTE ${ARGN})
endfunction()

# merax_test_pastas(target NAME=VALUE ...): more [pastas] entries for target's file.
function(merax_test_pastas target)
  set_property(TARGET ${target} APPEND PROPERTY MERAX_TEST_PASTAS ${ARGN})
endfunction()
