/*
 * Hands the arguments to applicationMain and returns its result as the exit code.
 */
#include "host/app_delegate.h"

int main(int argc, char** argv) { return host::applicationMain(argc, argv); }
