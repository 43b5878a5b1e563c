# Shared build settings and helpers of the project.

# Narrow literals are the CP932 bytes the program's files use. Plain CP932 cannot be used:
# the standard library's <chrono> holds a character that CP932 lacks.
# clang knows only UTF-8 as execution charset: it compiles a mirror of the sources whose literals
# already hold the CP932 bytes (tools/cp932_sources.py, made by tools/test_build.sh), never the
# UTF-8 tree itself, whose Japanese texts it would leave in UTF-8.
set(MVX_COMMON_OPTIONS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(PREPEND MVX_COMMON_OPTIONS -fexec-charset=CP932//TRANSLIT)
else()
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/.cp932-literals)
        message(FATAL_ERROR "clang compiles the CP932 mirror of the sources, not this tree: "
                            "source tools/test_build.sh and call configure_test_build")
    endif()
    # g++ in ISO mode fuses no multiply-add on its own; clang would inside the FMA builds of the
    # transforms, and the tests would check other bits than the program computes.
    list(APPEND MVX_COMMON_OPTIONS -ffp-contract=off)
endif()

if((MVX_SANITIZE OR MVX_FUZZ) AND MVX_TSAN)
    message(FATAL_ERROR "MVX_TSAN combines with neither MVX_SANITIZE nor MVX_FUZZ")
endif()
if(MVX_FUZZ)
    # Libraries get coverage instrumentation beside the sanitizers, so the unit tests and the
    # fuzz targets share them; only the fuzz targets link libFuzzer's main.
    list(APPEND MVX_COMMON_OPTIONS -fsanitize=fuzzer-no-link,address,undefined
         -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
    # What else the sanitizers ask of the build (the program's leak suppressions) holds too.
    set(MVX_SANITIZE ON)
elseif(MVX_SANITIZE)
    list(APPEND MVX_COMMON_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all
         -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(MVX_TSAN)
    list(APPEND MVX_COMMON_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
# Only the project's own code is compiled with these options; Qt's and GoogleTest's headers come
# in as system includes (imported targets), whose own warnings stay silent.
option(MVX_WERROR "Treat warnings in the project's own code as errors" OFF)
if(MVX_WERROR)
    list(APPEND MVX_COMMON_OPTIONS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${MVX_COMMON_OPTIONS}>")

# lld links the large sanitized programs several times faster than the default linker, and a
# build links some fifty of them, which the compiler cache never serves.
find_program(MVX_LLD ld.lld)
if(MVX_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# mvx_pack_relocations(target...)
# The program's relative relocations packed (DT_RELR): the loader then reads a few kilobytes of
# them at start instead of some 400 KiB, which would stay resident. The lld found here cannot
# write them in the form the C library asks for; GNU ld can (binutils 2.38 and later). The
# sanitized builds keep lld, whose speed they need and whose memory nobody measures.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=bfd;-Wl,-z,pack-relative-relocs" MVX_PACKED_RELOCATIONS)
function(mvx_pack_relocations)
    if(MVX_PACKED_RELOCATIONS AND NOT MVX_SANITIZE AND NOT MVX_TSAN)
        foreach(target IN LISTS ARGN)
            target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
        endforeach()
    endif()
endfunction()

find_package(Threads REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/unity.cmake)

# mvx_add_library(name [DIRS dir...] [DEPS lib...] [EXCLUDE regex])
# A static library of every source below the given folders (default: the current one),
# so that adding a file needs no build edit. Subfolders with a CMakeLists.txt of their own
# (platform/qt) are left out.
function(mvx_add_library name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS" ${ARGN})
    if(NOT ARG_DIRS)
        set(ARG_DIRS .)
    endif()
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        # A normalised folder ("./" and "../" resolved), so EXCLUDE patterns see plain paths.
        get_filename_component(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${base}/*.cpp ${base}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        # A folder without code yet still names its library, so dependants can link it.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    mvx_unity_sources(sources ${name} ${sources})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# An include of a library above the includer's own is a build error (cmake/check_layers.cmake).
function(mvx_check_layers)
    add_custom_target(check_layers ALL
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
        COMMENT "Checking the library layers" VERBATIM)
endfunction()

# Precompiled headers, parsed once for each target that takes them: the Qt headers most of
# platform/qt includes, and GoogleTest's, which weigh more than most tests (CMake's
# CMAKE_DISABLE_PRECOMPILE_HEADERS turns them off).
set(MVX_STD_PRECOMPILED_HEADERS <algorithm> <cstdint> <functional> <map> <memory> <string>
    <string_view> <vector>)
set(MVX_QT_PRECOMPILED_HEADERS <QApplication> <QEvent> <QFontMetrics> <QImage> <QKeyEvent>
    <QMouseEvent> <QPainter> <QPointer> <QSignalBlocker> <QString> <QTimer> <QWidget>)
set(MVX_TEST_PRECOMPILED_HEADERS <gmock/gmock.h> <gtest/gtest.h>)

# mvx_precompile_headers(target header...)
# The headers precompiled for the target; the compiler cache takes such sources only when GCC
# names the precompiled header in its preprocessed output (-fpch-preprocess), and when clang's
# header carries no time stamp (a clone's header is newer than the cached one).
function(mvx_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${ARGN} ${MVX_STD_PRECOMPILED_HEADERS})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fpch-preprocess>
        "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

# How many CTest tests each test program makes (each a part of its tests), so that ctest -j
# spreads one program over the cores.
set(MVX_TEST_SHARDS 4)

# mvx_add_test(name DIRS dir... DEPS lib... [EXCLUDE regex] [LABELS label...])
# One GoogleTest executable of every test source below the given folders of tests/.
function(mvx_add_test name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;LABELS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(NOT sources)
        return()
    endif()
    mvx_unity_sources(sources ${name} ${sources})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mvx_test_support GTest::gtest GTest::gmock
                          Threads::Threads)
    mvx_precompile_headers(${name} ${MVX_TEST_PRECOMPILED_HEADERS})
    # The program runs in a few shards (GoogleTest's own sharding), not once per test: starting
    # a sanitized program costs more than most tests. A shard's output names the tests that
    # failed; one test runs alone with --gtest_filter.
    foreach(shard RANGE 1 ${MVX_TEST_SHARDS})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}.${shard} COMMAND ${name})
        set_tests_properties(${name}.${shard} PROPERTIES LABELS "${name};${ARG_LABELS}"
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${MVX_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()

# mvx_program_modules_beside(folder target...)
# Copies of the program's modules (platform/qt) in `folder`, where the given programs run from,
# made before those programs are built.
function(mvx_program_modules_beside folder)
    get_property(modules GLOBAL PROPERTY MVX_PROGRAM_MODULES)
    if(NOT modules)
        return()
    endif()
    set(copies)
    foreach(module IN LISTS modules)
        set(copy ${folder}/${module}.so)
        add_custom_command(OUTPUT ${copy} DEPENDS ${module} VERBATIM
            COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy})
        list(APPEND copies ${copy})
    endforeach()
    string(MAKE_C_IDENTIFIER "modules_in_${folder}" name)
    add_custom_target(${name} DEPENDS ${copies})
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            add_dependencies(${target} ${name})
        endif()
    endforeach()
endfunction()
