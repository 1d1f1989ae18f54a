// A library without App's entry point.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int some_other_function() { return 1; }
