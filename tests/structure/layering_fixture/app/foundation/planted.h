#pragma once
#include <QObject>

#include "app/api/endpoint.h"
#include "base/json.h"
