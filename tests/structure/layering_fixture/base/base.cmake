add_library(base STATIC json.cpp)
