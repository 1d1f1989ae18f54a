#pragma once
#include "app/api/endpoint.h"
