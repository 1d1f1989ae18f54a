// The App shared library is assembled from its parts' static libraries.
