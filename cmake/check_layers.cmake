# Fails when a source includes a header of a library above its own, or when Qt is included
# outside platform/qt. Inside a library the sub-folders are layers too: data/util, data/files and
# data/condition in that order, and graph/core below the graph families (graph/timeseries,
# graph/spectrum, ...), of which none includes another; above graph/ only graph/core and the
# families' one registration are seen, so a family plugs in without the layers above naming
# it. Run as a build step (target
# check_layers) so an upward dependency is a build error as soon as it is written.
# Usage: cmake -DROOT=<source folder> -P check_layers.cmake

# Bottom to top; a folder may include itself and the folders listed before it, except where an
# entry of MVX_ALLOWED below narrows that.
set(order platform data dsp recorder manager calc controls graph condition res app)
set(allowed_platform platform)
set(allowed_data platform data)
set(allowed_dsp dsp)
set(allowed_controls platform data controls)
# Only these may use the GUI half of the platform layer (platform/gui, platform/qt).
set(gui_users controls graph condition res app)
# The sub-folders of data/, bottom to top.
set(data_order util files condition)
# The sub-folder of graph/ that every graph family builds on; every other one is a family.
set(graph_base core)

set(errors "")
set(below "")
foreach(folder IN LISTS order)
    list(APPEND below ${folder})
    if(DEFINED allowed_${folder})
        set(allowed ${allowed_${folder}})
    else()
        set(allowed ${below})
    endif()
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH rel ${ROOT} ${source})
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        set(inGui FALSE)
        list(FIND gui_users ${folder} guiUser)
        if(rel MATCHES "^platform/(qt|gui)/")
            set(inGui TRUE)
        endif()
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
                if(NOT rel MATCHES "^platform/qt/")
                    string(APPEND errors "  ${rel}: Qt header <${CMAKE_MATCH_1}> outside platform/qt\n")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/([^\"]*)\"")
                set(top ${CMAKE_MATCH_1})
                set(restPath ${CMAKE_MATCH_2})
                list(FIND order ${top} known)
                if(known GREATER -1)
                    list(FIND allowed ${top} ok)
                    if(ok EQUAL -1)
                        string(APPEND errors "  ${rel}: includes ${top}/${restPath}, a library above it\n")
                    elseif(top STREQUAL "graph" AND NOT folder STREQUAL "graph" AND restPath MATCHES "^([a-z_]+)/"
                           AND NOT CMAKE_MATCH_1 STREQUAL graph_base)
                        string(APPEND errors "  ${rel}: ${folder} includes the family graph/${restPath}\n")
                    elseif(top STREQUAL "platform" AND NOT inGui AND restPath MATCHES "^(qt|gui)/"
                           AND guiUser EQUAL -1)
                        string(APPEND errors "  ${rel}: ${folder} includes ${top}/${restPath}, the platform's GUI half\n")
                    elseif(top STREQUAL folder AND rel MATCHES "^${folder}/([a-z_]+)/"
                           AND restPath MATCHES "^([a-z_]+)/")
                        string(REGEX MATCH "^${folder}/([a-z_]+)/" unused ${rel})
                        set(fromSub ${CMAKE_MATCH_1})
                        string(REGEX MATCH "^([a-z_]+)/" unused ${restPath})
                        set(toSub ${CMAKE_MATCH_1})
                        if(folder STREQUAL "data")
                            list(FIND data_order ${fromSub} fromIndex)
                            list(FIND data_order ${toSub} toIndex)
                            if(toIndex GREATER fromIndex)
                                string(APPEND errors "  ${rel}: includes data/${restPath}, a folder above it\n")
                            endif()
                        elseif(folder STREQUAL "graph" AND NOT toSub STREQUAL graph_base
                               AND NOT toSub STREQUAL fromSub)
                            if(fromSub STREQUAL graph_base)
                                string(APPEND errors "  ${rel}: graph/${graph_base} includes the family graph/${restPath}\n")
                            else()
                                string(APPEND errors "  ${rel}: the family graph/${fromSub} includes another family, graph/${restPath}\n")
                            endif()
                        endif()
                    endif()
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()
if(errors)
    message(FATAL_ERROR "Dependencies between libraries point only downwards:\n${errors}")
endif()
