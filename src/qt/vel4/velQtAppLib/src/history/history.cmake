# The history categories of every application, each read from its own path.
set(history_res ${PROJECT_SOURCE_DIR}/res/history)
qt_add_resources(velQtAppLib history_categories PREFIX /app/res/history BASE ${history_res}
    FILES ${history_res}/hdrLumo/HistoryCategories.json
          ${history_res}/quell/HistoryCategories.json
          ${history_res}/razodivaz/HistoryCategories.json
          ${history_res}/colorLumo/HistoryCategories.json
          ${history_res}/duvuroLumo/HistoryCategories.json
          ${history_res}/zozuraLumo/HistoryCategories.json)
