# Places not yet moved home, as "path>rule" (rules in home_rules.cmake), each
# listed until it is undone. The homes check reports a listed place that no
# longer breaks its rule, so this list only shrinks.
set(VESTAMAR_HOME_STRAYS
  "src/app/engine_start_up.cpp>what_logged"
  "src/bridge/user_preferences.cpp>what_logged"
  "src/datatypes/script/script_site.cpp>what_logged"
  "src/layout/display/fedit.cpp>what_logged"
  "src/layout/winsys/empty_rect_image.cpp>what_logged"
  "src/layout/winsys/graphic.cpp>what_logged"
  "src/library/filemanager/catalogue_cache.cpp>what_logged"
  "src/library/system/qel_library_system.cpp>what_logged"
  "src/resource/display/kardo_resource_display.cpp>what_logged"
  "src/resource/textrange/text_range_references.cpp>what_logged"
  "src/resource/window/window_resource.cpp>what_logged"
  "src/reswindow/resource_preferences.cpp>what_logged"
  "src/searchui/query/advanced_query_parser.cpp>what_logged"
  "src/searchui/query/query_translate.cpp>what_logged"
  "src/shell/commands/wordlink_command.cpp>what_logged"
  "src/shell/resources/resource_manager.cpp>what_logged"
  "src/shell/resources/resource_metadata_cache.cpp>what_logged"
  "src/shell/tips/tip_controller.cpp>what_logged"
  "src/shell/urls/url_server.cpp>what_logged"
  "src/shell/util/user_file.cpp>what_logged"
  "src/text/mlstring/article_range_text.cpp>what_logged"
  "src/text/tags/plane14.cpp>what_logged"
)
