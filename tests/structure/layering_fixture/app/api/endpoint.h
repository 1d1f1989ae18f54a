#pragma once
#include "app/foundation/planted.h"
