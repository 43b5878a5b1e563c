# Unity builds of the libraries and test programs (mvx_add_library, mvx_add_test).

# Unity builds: a target's sources compile MVX_UNITY_BATCH at a time as one translation unit,
# so the headers they share (Qt's, GoogleTest's, the libraries' own) are parsed once a batch.
# The batch files include the sources by their path inside the clone, which makes them the
# same in every clone, so the compiler cache serves one clone what another compiled (CMake's
# own unity files name absolute paths). A source that cannot share a batch (a name of its own
# that another file of the batch also defines, or compile options of its own) sets
# SKIP_UNITY_BUILD_INCLUSION before its target is made, or stands in MVX_UNITY_ALONE below.
option(MVX_UNITY_BUILD "Compile each library's and test program's sources in batches" ON)
set(MVX_UNITY_BATCH 8 CACHE STRING "How many sources a unity batch holds")

# mvx_unity_sources(out target source...)
# The sources to give the target: the headers, the sources that stay alone, and the batches.
function(mvx_unity_sources out target)
    if(NOT MVX_UNITY_BUILD)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(kept)
    set(compiled)
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.cpp$")
            list(APPEND compiled ${source})
        else()
            list(APPEND kept ${source})
        endif()
    endforeach()
    # A source left alone keeps its place, so the other batches stay as they were.
    list(LENGTH compiled count)
    set(batch 0)
    set(place 0)
    set(content "")
    foreach(source IN LISTS compiled)
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        if(skip OR options OR definitions OR relative IN_LIST MVX_UNITY_ALONE)
            list(APPEND kept ${source})
        else()
            string(APPEND content "#include \"${relative}\"\n")
        endif()
        math(EXPR place "${place} + 1")
        math(EXPR count "${count} - 1")
        if(place EQUAL MVX_UNITY_BATCH OR count EQUAL 0)
            if(content)
                set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/batch_${batch}.cpp)
                # Written only when it changes, so a new configure rebuilds nothing.
                file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
                list(APPEND kept ${file})
            endif()
            math(EXPR batch "${batch} + 1")
            set(place 0)
            set(content "")
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Sources that compile alone: each defines or calls a name that another source of its batch
# defines for itself (in an anonymous namespace or as static). A new source that clashes so
# either takes a name of its own or joins this list.
set(MVX_UNITY_ALONE
    app/cond_list_dlg.cpp
    app/data_file_list_dlg.cpp
    app/menu_state.cpp
    condition/gx_channel_dlg.cpp
    condition/lx_chan_list_page.cpp
    graph/core/view_set.cpp
    graph/spectrum/fft3d_print_job.cpp
    graph/spectrum/fft_settings_pages.cpp
    graph/timeseries/ty_readout.cpp
    graph/timeseries/ty_settings_templates.cpp
    graph/timeseries/xy_zoom.cpp
    graph/tracking/rotation_markers.cpp
    graph/tracking/tracking_campbell_pages.cpp
    graph/tracking/tracking_display_pages.cpp
    manager/analog_output.cpp
    manager/dove_transfer.cpp
    manager/lx_condition_create.cpp
    manager/trigger_recording.cpp
    platform/qt/rect_tracker.cpp
    platform/qt/wnd_functions.cpp
    recorder/module_desc.cpp
    recorder/ro1_sampling_rates.cpp
    res/calibration_dialogs.cpp
    res/condition_channel_dialogs.cpp
    res/condition_dialogs.cpp
    res/condition_trigger_group_dialogs.cpp
    res/correlation_dialogs.cpp
    res/ro1_can_dialogs.cpp
    res/ro1_dialogs.cpp
    res/ro1_trigger_group_dialogs.cpp
    res/road_dialogs.cpp
    tests/app/calc_dialogs_frame_test.cpp
    tests/app/channel_csv_frame_test.cpp
    tests/app/crosschannel_frame_test.cpp
    tests/app/failed_saves_test.cpp
    tests/app/main_road_condition_test.cpp
    tests/app/main_road_e2e_test.cpp
    tests/app/time_text_frame_test.cpp
    tests/calc/calc_runs_test.cpp
    tests/calc/special_text_forms_test.cpp
    tests/condition/gx_editor_test.cpp
    tests/condition/resampling_page_test.cpp
    tests/condition/trigger_page_test.cpp
    tests/controls/line_combo_test.cpp
    tests/data/condition/condition_versions_test.cpp
    tests/data/files/data_file_test.cpp
    tests/dsp/fft_transform_test.cpp
    tests/graph/crosschannel/cross_spectrum_csv_test.cpp
    tests/graph/crosschannel/cross_spectrum_graph_test.cpp
    tests/graph/crosschannel/cross_spectrum_live_test.cpp
    tests/graph/crosschannel/cross_spectrum_pickups_test.cpp
    tests/graph/crosschannel/crosschannel_compute_test.cpp
    tests/graph/crosschannel/crosschannel_cursors_test.cpp
    tests/graph/crosschannel/crosschannel_files_test.cpp
    tests/graph/crosschannel/crosschannel_live_test.cpp
    tests/graph/spectrum/contour_axes_test.cpp
    tests/graph/spectrum/contour_graph_test.cpp
    tests/graph/spectrum/fft2d_cursors_test.cpp
    tests/graph/spectrum/fft2d_scaling_test.cpp
    tests/graph/spectrum/fft2d_spectrum_test.cpp
    tests/graph/spectrum/fft3d_axes_test.cpp
    tests/graph/spectrum/fft3d_cursors_test.cpp
    tests/graph/spectrum/fft3d_waterfall_test.cpp
    tests/graph/timeseries/main_ty_notices_test.cpp
    tests/graph/timeseries/ty_axes_test.cpp
    tests/graph/timeseries/ty_monitor_test.cpp
    tests/graph/timeseries/ty_picture_test.cpp
    tests/graph/timeseries/ty_traces_test.cpp
    tests/graph/timeseries/xy_zoom_test.cpp
    tests/graph/tracking/campbell_graph_test.cpp
    tests/graph/tracking/cr_track3d_graph_test.cpp
    tests/graph/tracking/freq_track3d_input_test.cpp
    tests/graph/tracking/freq_track3d_test.cpp
    tests/graph/tracking/freq_track_2d_test.cpp
    tests/graph/tracking/track3d_graph_test.cpp
    tests/graph/tracking/track_contour_graph_test.cpp
    tests/graph/tracking/track_contour_kinds_test.cpp
    tests/graph/tracking/track_order_cursors_test.cpp
    tests/graph/tracking/track_order_graph_test.cpp
    tests/graph/tracking/tracking_print_job_test.cpp
    tests/manager/channel_data_loading_test.cpp
    tests/manager/data_file_opening_test.cpp
    tests/manager/data_file_writing_test.cpp
    tests/manager/dove_import_test.cpp
    tests/manager/dove_transfer_test.cpp
    tests/manager/virtual_channel_storage_test.cpp
    tests/platform/qt/list_ctrl_test.cpp
    tests/recorder/module_desc_test.cpp
)
