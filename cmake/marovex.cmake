# Shared build settings and helpers of the project.

# Narrow literals are the CP932 bytes the program's files use. Plain CP932 cannot be used:
# the standard library's <chrono> holds a character that CP932 lacks.
set(MVX_COMMON_OPTIONS -fexec-charset=CP932//TRANSLIT -Wall -Wextra -Wno-unused-parameter
    -Wno-missing-field-initializers)

if(MVX_SANITIZE AND MVX_TSAN)
    message(FATAL_ERROR "MVX_SANITIZE and MVX_TSAN cannot be combined")
endif()
if(MVX_SANITIZE)
    list(APPEND MVX_COMMON_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all
         -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(MVX_TSAN)
    list(APPEND MVX_COMMON_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${MVX_COMMON_OPTIONS}>")

find_package(Threads REQUIRED)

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
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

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
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mvx_test_support GTest::gtest GTest::gmock
                          Threads::Threads)
    target_compile_definitions(${name} PRIVATE
        MVX_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS "${name};${ARG_LABELS}")
endfunction()
