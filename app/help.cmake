# The help window and its map of topics, in a library of their own: the
# main window opens it for its menus and screens, the prompts for the
# editors' F1. The topics themselves are copied by data/help.
#
# Included from app/CMakeLists.txt, and from tests/help so that the tests
# build on their own; the guard makes the second include a no-op.
include_guard(GLOBAL)

add_library(kelvane_help STATIC
  ${CMAKE_CURRENT_LIST_DIR}/helptopics.h
  ${CMAKE_CURRENT_LIST_DIR}/helptopics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpwindow.h
  ${CMAKE_CURRENT_LIST_DIR}/helpwindow.cpp
)
target_link_libraries(kelvane_help PUBLIC kelvane_options Qt6::Widgets)
set_target_properties(kelvane_help PROPERTIES AUTOMOC ON)
if(TARGET kelvane_help_topics)
  add_dependencies(kelvane_help kelvane_help_topics)
endif()
