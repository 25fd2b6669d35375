# The room service.
find_package(CLI11 CONFIG REQUIRED)
add_executable(blocktower-rooms ${CMAKE_CURRENT_LIST_DIR}/blocktower-rooms/main.cpp)
target_link_libraries(blocktower-rooms PRIVATE rooms_server rooms_registry CLI11::CLI11 blocktower_warnings)
