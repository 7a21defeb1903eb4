# Engine sources kept out of the sanitized build's batches
# (vestamar_engine_unity in Areas.cmake). Each declares a private name (a
# helper, a constant, a using-declaration) that a neighbour in its batch also
# declares, or its headers declare a name otherwise than a neighbour's do: in
# one batch the two fail to compile or, for a helper overloaded differently,
# one quietly calls the other's. Such a file compiles in one of the sets
# below instead. A set holds files of one target; in it no file declares a
# private name that another declares or that a later one names, nor has a
# file-scope using-directive or macro that reaches a later one. A file that
# fits no set compiles alone, for the names noted.

vestamar_engine_unity_set(bridge_1
  src/bridge/bible_reference_converter.cpp
  src/bridge/companies.cpp
  src/bridge/data_type_bridge.cpp
  src/bridge/indexed_xml.cpp
  src/bridge/resource_cross_references.cpp
  src/bridge/resource_impl.cpp
  src/bridge/resource_text_ranges.cpp
  src/bridge/string_util.cpp
  src/bridge/user_preferences.cpp
  src/bridge/wordlink/wordlink_cache.cpp
  src/bridge/wordlink/wordlink_verb.cpp
)
vestamar_engine_unity_set(bridge_2
  src/bridge/bible_tools.cpp
  src/bridge/citation_formats.cpp
  src/bridge/deferred_calls.cpp
  src/bridge/resource_text_range.cpp
)
vestamar_engine_unity_set(bridge_3
  src/bridge/data_files.cpp
  src/bridge/morph_util.cpp
  src/bridge/pericope_sets.cpp
  src/bridge/script_collections.cpp
  src/bridge/script_util.cpp
  src/bridge/wordlink/wordlink_data_type.cpp
  src/bridge/wordlink/wordlink_handler.cpp
)
vestamar_engine_unity_set(datatypes_1
  src/datatypes/bible/bible_render.cpp
  src/datatypes/bible/read_one_reference.cpp
  src/datatypes/bible/scan_pattern.cpp
  src/datatypes/manager/implementation_resolution.cpp
  src/datatypes/manager/qel_data_type.cpp
  src/datatypes/manager/usable_data_types.cpp
)
vestamar_engine_unity_set(indexes_1
  src/indexes/base/index_info.cpp
  src/indexes/reference/article_to_refs_index.cpp
  src/indexes/reference/ref_index.cpp
  src/indexes/reference/ref_to_article_index.cpp
  src/indexes/scripture/article_to_scrs_index.cpp
  src/indexes/scripture/scr_to_article_index.cpp
)
vestamar_engine_unity_set(layout_1
  src/layout/article/para_hit_test.cpp
  src/layout/article/para_layout.cpp
  src/layout/article/para_lengths.cpp
  src/layout/article/para_list_layout.cpp
  src/layout/article/para_list_positions.cpp
  src/layout/article/para_list_word_steps.cpp
  src/layout/article/table_forward.cpp
  src/layout/article/table_layout.cpp
  src/layout/display/fedit_scroll.cpp
  src/layout/format/format_draw.cpp
  src/layout/resource_document/named_elements.cpp
  src/layout/resource_document/resource_document_builder.cpp
  src/layout/title/title_open.cpp
)
vestamar_engine_unity_set(layout_2
  src/layout/article/para_draw.cpp
  src/layout/format/format.cpp
  src/layout/format/format_list.cpp
  src/layout/resource_document/resource_document_values.cpp
)
vestamar_engine_unity_set(library_1
  src/library/filemanager/file_catalogue.cpp
  src/library/preferences/qel_preferences.cpp
  src/library/system/qel_library_system.cpp
  src/library/system/qel_library_user.cpp
  src/library/systemcache/resource_filter.cpp
  src/library/systemcache/system_cache_data.cpp
  src/library/systemcache/system_cache_file.cpp
)
vestamar_engine_unity_set(platform_1
  src/platform/notification_center.cpp
  src/platform/script_set_up.cpp
)
vestamar_engine_unity_set(refs_1
  src/refs/names/bible_name_map_reader.cpp
  src/refs/names/book_name_text.cpp
  src/refs/ref/ref.cpp
  src/refs/ref/ref_steps.cpp
)
vestamar_engine_unity_set(reports_1
  src/reports/home_page/home_page.cpp
  src/reports/passage_guide/passage_guide_controller.cpp
)
vestamar_engine_unity_set(reports_2
  src/reports/html_window_controller.cpp
  src/reports/substitute/resource_controller_swap.cpp
)
vestamar_engine_unity_set(resource_1
  src/resource/kardo/kardo_resource_setup.cpp
  src/resource/stock/stock_data_types.cpp
  src/resource/textrange/text_range_position_info.cpp
)
vestamar_engine_unity_set(resource_2
  src/resource/textrange/text_range_references.cpp
  src/resource/window/window_resource_citation.cpp
)
vestamar_engine_unity_set(reswindow_1
  src/reswindow/context_menu.cpp
  src/reswindow/selection_references.cpp
  src/reswindow/textrange/window_text_range_text.cpp
)
vestamar_engine_unity_set(reswindow_2
  src/reswindow/navigation/navigation_history.cpp
  src/reswindow/navigation/navigation_units.cpp
)
vestamar_engine_unity_set(searchindex_1
  src/searchindex/query/query_document.cpp
  src/searchindex/stemmer/savoy_stemmer.cpp
)
vestamar_engine_unity_set(searchui_1
  src/searchui/collections/collections.cpp
  src/searchui/dialogs/morph_query.cpp
  src/searchui/dialogs/morph_search.cpp
  src/searchui/grids/search_results_grids.cpp
  src/searchui/grids/search_results_grids_script.cpp
  src/searchui/library/define_collections.cpp
  src/searchui/query/advanced_query_parser.cpp
  src/searchui/query/advanced_query_parser_object.cpp
  src/searchui/query/language_markup.cpp
  src/searchui/query/query_book_names.cpp
  src/searchui/query_document_builder.cpp
)
vestamar_engine_unity_set(searchui_2
  src/searchui/browsers/topic_browser.cpp
  src/searchui/dialogs/search_targets.cpp
  src/searchui/library/my_library.cpp
  src/searchui/query/query_lexer.cpp
)
vestamar_engine_unity_set(searchui_3
  src/searchui/browsers/reference_browser.cpp
  src/searchui/dialogs/basic_search.cpp
)
vestamar_engine_unity_set(shell_1
  src/shell/favourites/organize_favourites_dialog.cpp
  src/shell/installer/media_walk.cpp
  src/shell/panels/data_type_tester.cpp
  src/shell/resources/resource_manager.cpp
  src/shell/tips/tip_controller.cpp
  src/shell/urls/qelres_protocol.cpp
  src/shell/urls/shell_pages.cpp
  src/shell/urls/text_image_protocol.cpp
  src/shell/urls/url_server.cpp
)
vestamar_engine_unity_set(shell_2
  src/shell/preferences/preference_controller.cpp
  src/shell/workspaces/workspace_file.cpp
)
vestamar_engine_unity_set(text_1
  src/text/match/wildcard_match.cpp
  src/text/richtext/clean_rendered_text.cpp
)

vestamar_engine_unity_alone(
  src/app/late_neighbours.cpp  # no other file of its area to go with
  src/bridge/librarian_objects.cpp  # Text
  src/bridge/shell_tables.cpp  # ForEachElement, Text
  src/core/unicode/wide_text.cpp  # no other file of its area to go with
  src/diesel/macros/string_compare_macros.cpp  # Policy, string_type
  src/diesel/macros/string_edit_macros.cpp  # Policy, string_type
  src/morph/schemes/fr_morph.cpp  # BuildOperations, kAdjective, kAdjectivePositions, kCase, ...
  src/morph/schemes/hvr_morph.cpp  # kAdjective, kAdverb, kArticle, kAspect, ...
  src/morph/schemes/js_morph.cpp  # BuildOperations, kAdjective, kAdjectivePositions, kAdverb, ...
  src/morph/schemes/mr_morph.cpp  # BuildOperations, kAdjective, kAdjectivePositions, kAdverb, ...
  src/morph/schemes/sedra_morph.cpp  # BuildOperations, kAdjective, kAdverb, kAspect, ...
  src/morph/schemes/wyq_morph.cpp  # BuildOperations, kAdjective, kAdjectivePositions, kAdverb, ...
  src/platform/view/cairo/cairo_image.cpp  # no other file of its area to go with
  src/reports/search_results/search_results_controller.cpp  # Controller, kClass, kProperties
  src/reports/speed_search/speed_search_controller.cpp  # Arguments, Controller, kClass, kMethods, ...
  src/reports/word_study/word_study_controller.cpp  # Arguments, Controller, kClass, kMethods
  src/search/textquery/phrase_search.cpp  # no other file of its area to go with
  src/searchindex/query/query_reference_terms.cpp  # kMatchAny...: its headers and query_term_record.h declare them differently
  src/searchindex/query/query_term_record.cpp  # FromUtf8, Warn
  src/searchui/dialogs/bible_search.cpp  # LogLine, kSpecialRange, kTargetList
  src/shell/installer/installer_controller.cpp  # kFacility, logLine
  src/shell/resources/resource_record.cpp  # kFacility, logLine
  src/shell/windows/window_registry.cpp  # kFacility, logLine
  src/shell/workspaces/workspace_controller.cpp  # buttons, logLine, row
)
