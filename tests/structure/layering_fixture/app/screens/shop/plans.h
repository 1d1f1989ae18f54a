#pragma once
#include "app/api/endpoint.h"
#include "app/screens/dashboard/orb.h"
#include "app/screens/shop/plans.h"
