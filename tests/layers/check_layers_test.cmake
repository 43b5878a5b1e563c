# Runs the layer check on small source trees, one wrong include each, and on a tree whose includes
# are all allowed. Usage: cmake -DCHECKER=<check_layers.cmake> -DWORK=<scratch folder> -P this
set(failures "")

# A tree of `files` (pairs of path and one include) checked by the layer check; `expected` is
# a piece of its message, or empty when the tree must pass.
function(check_tree name expected)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET pairs ${i} path)
        list(GET pairs ${j} include)
        file(WRITE ${root}/${path} "#include \"${include}\"\n")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECKER}
                    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            string(APPEND failures "${name}: refused an allowed tree:\n${output}\n")
        endif()
    elseif(result EQUAL 0)
        string(APPEND failures "${name}: passed, expected \"${expected}\"\n")
    else()
        string(FIND "${output}" "${expected}" at)
        if(at EQUAL -1)
            string(APPEND failures "${name}: message lacks \"${expected}\":\n${output}\n")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_tree(allowed ""
    graph/core/a.cpp graph/core/b.h
    graph/timeseries/a.cpp graph/core/b.h
    graph/timeseries/b.cpp graph/timeseries/c.h
    res/a.cpp graph/core/b.h
    app/a.cpp res/b.h
    app/b.cpp graph/graph_families.h
    data/condition/a.cpp data/files/b.h
    data/files/a.cpp data/util/b.h)
check_tree(core_includes_family "graph/core includes the family graph/spectrum/fft2d_graph.h"
    graph/core/graph_factory.cpp graph/spectrum/fft2d_graph.h)
check_tree(family_includes_family "the family graph/timeseries includes another family, graph/spectrum/x.h"
    graph/timeseries/ty_csv_export.cpp graph/spectrum/x.h)
check_tree(new_family_includes_family "the family graph/tracking includes another family, graph/crosschannel/y.h"
    graph/tracking/a.cpp graph/crosschannel/y.h)
check_tree(res_includes_family "res/a.cpp: res includes the family graph/spectrum/b.h"
    res/a.cpp graph/spectrum/b.h)
check_tree(app_includes_family "app/a.cpp: app includes the family graph/timeseries/c.h"
    app/a.cpp graph/timeseries/c.h)
check_tree(graph_includes_res "graph/core/a.cpp: includes res/resources.h, a library above it"
    graph/core/a.cpp res/resources.h)
check_tree(condition_includes_res "condition/a.cpp: includes res/resources.h, a library above it"
    condition/a.cpp res/resources.h)
check_tree(controls_includes_graph "controls/a.cpp: includes graph/core/b.h, a library above it"
    controls/a.cpp graph/core/b.h)
check_tree(data_files_includes_condition "data/files/a.h: includes data/condition/b.h, a folder above it"
    data/files/a.h data/condition/b.h)
check_tree(data_util_includes_files "data/util/a.h: includes data/files/b.h, a folder above it"
    data/util/a.h data/files/b.h)

if(failures)
    message(FATAL_ERROR "Layer check:\n${failures}")
endif()
