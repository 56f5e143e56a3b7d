# What find_package(panelgen) reads: the installed programs as imported
# targets (panelgen::panelpas, panelgen::panelc and, where it was built,
# panelgen::panel) and panel_add_screens, which makes a target's screens'
# code with panel generate when it is built.
include(${CMAKE_CURRENT_LIST_DIR}/panelgenTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/panel_add_screens.cmake)
