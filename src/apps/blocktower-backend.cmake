# The REST backend.
find_package(CLI11 CONFIG REQUIRED)
add_executable(blocktower-backend ${CMAKE_CURRENT_LIST_DIR}/blocktower-backend/main.cpp)
target_link_libraries(blocktower-backend PRIVATE backend CLI11::CLI11 blocktower_warnings)
